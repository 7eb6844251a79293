/*
 * Gives controls a shared window procedure: WindowProc answers the standard messages itself or
 * hands them to the On... methods, and sends the rest to OnMessage. It keeps the font in use,
 * m_font, and whether drawing is on, m_drawing. Repaints go through Paint and Invalidate, which
 * note them in m_heldBack while drawing is off and leave one full repaint for WM_SETREDRAW.
 */
#include "platform/user/CommonControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/DialogManager.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <utility>

namespace ce {

namespace {

constexpr int kTextHeight = 12; // at the first scale

// The halves are signed 16-bit values: a point left of or above the client area, as a captured
// stylus can give, stays negative, so 0xFFFF reads as -1.
POINT PointOf(LPARAM where) {
    return POINT{static_cast<short>(LOWORD(static_cast<WPARAM>(where))),
                 static_cast<short>(HIWORD(static_cast<WPARAM>(where)))};
}

} // namespace

// m_font starts from m_ownFont's handle, so m_ownFont must be declared first in the class.
CommonControl::CommonControl(HWND hwnd)
    : m_hwnd(hwnd), m_ownFont(controls::MakeFont(kTextHeight * controls::Scale())), m_font(m_ownFont) {}

// Deletes the font made by the constructor; one given by WM_SETFONT stays with its giver.
CommonControl::~CommonControl() { DeleteObject(m_ownFont); }

LRESULT CommonControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_DESTROY:
        OnDestroy();
        return DefWindowProc(m_hwnd, message, wParam, lParam);
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_SETFONT:
        // A zero handle goes back to the control's own font, which WM_GETFONT then reports as 0.
        m_font = wParam ? HFONT{static_cast<std::uint32_t>(wParam)} : m_ownFont;
        OnFontChanged();
        if (LOWORD(static_cast<WPARAM>(lParam)))
            Invalidate();
        return 0;
    case WM_GETFONT:
        return m_font == m_ownFont ? 0 : static_cast<LRESULT>(m_font.value);
    case WM_SETREDRAW:
        m_drawing = wParam != 0;
        // exchange clears the debt as it is read, so one InvalidateRect answers for everything
        // held back.
        if (m_drawing && std::exchange(m_heldBack, false))
            InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        return 0;
    case WM_VSCROLL:
        OnScroll(SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_HSCROLL:
        OnScroll(SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(PointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(PointOf(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_GETDLGCODE: {
        // Enter acts on the focused row (a list activates it, a tree opens or closes it), in a
        // dialog too.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        const bool enter = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    default:
        (void)hwnd;
        return OnMessage(message, wParam, lParam);
    }
}

LRESULT CommonControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

void CommonControl::Paint() {
    // Without ValidateRect the window would stay marked for painting and WM_PAINT would keep
    // coming.
    if (!m_drawing) {
        // Drawing is off: the paint is owed to the moment it comes back on.
        ValidateRect(m_hwnd, nullptr);
        m_heldBack = true;
        return;
    }
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    OnPaint(dc, Client());
    EndPaint(m_hwnd, &ps);
}

void CommonControl::Invalidate(const RECT* rect) {
    if (!m_drawing) {
        // The rectangle is forgotten, since the whole window is repainted later.
        m_heldBack = true;
        return;
    }
    InvalidateRect(m_hwnd, rect, FALSE);
}

RECT CommonControl::Client() const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    return client;
}

// SendMessage waits for the parent, so header may live on the caller's stack and the parent's
// answer can be passed back. Without a parent the answer is 0.
LRESULT CommonControl::NotifyParent(NMHDR& header, UINT code) const {
    const HWND parent = GetParent(m_hwnd);
    if (!parent)
        return 0;
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    header.code = code;
    return SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

DWORD CommonControl::Style() const { return static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)); }

} // namespace ce
