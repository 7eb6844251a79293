/*
 * Runs a button from its window messages: stylus, key and BM_CLICK input all end in Click, which
 * toggles an automatic check box and notifies the parent. The kind of button is read from the
 * window style at each use, while the check, the pressed look and the tracking of a press are kept
 * in the object. Changes to that state only invalidate the window; the drawing happens later in
 * OnPaint, which picks the push button or check box painter.
 */
#include "platform/user/ButtonControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/DialogManager.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <string>

namespace ce {

namespace {

constexpr int kCheckGap = 4; // between the box and the text, at the first scale

std::u16string WindowTextOf(HWND hwnd) {
    // One extra character leaves room for the terminator, and the count GetWindowText returns then
    // cuts it off: "OK" takes a buffer of 3 and ends with length 2.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

ButtonControl::ButtonControl(HWND hwnd) : m_hwnd(hwnd) {}

// The type is not cached, because BM_SETSTYLE can change it at run time. Types other than the two
// check box ones count as push buttons.
ButtonControl::Kind ButtonControl::KindOf() const {
    const DWORD type = static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ? Kind::CheckBox : Kind::Push;
}

bool ButtonControl::IsAuto() const {
    return (static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}

LRESULT ButtonControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(hwnd))
            return 0;
        // With the capture held, moves and the release arrive even when the stylus is off the
        // button, so a press can always be followed to its end.
        SetCapture(hwnd);
        m_tracking = true;
        SetFocus(hwnd);
        SetPressed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            // Sliding off the button drops the pressed look and sliding back restores it; tracking
            // goes on in both cases.
            SetPressed(controls::Inside(client, controls::PointOf(lParam)));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!m_tracking)
            return 0;
        // Cleared before the capture is released, so a WM_CAPTURECHANGED caused by the release
        // finds no press to cancel.
        m_tracking = false;
        ReleaseCapture();
        RECT client;
        GetClientRect(hwnd, &client);
        const bool click = controls::Inside(client, controls::PointOf(lParam));
        SetPressed(false);
        // A release outside the client area gives no click. The click comes after the pressed look
        // is reset, so the parent's handler finds the button up.
        if (click)
            Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture during a press abandons it without a click.
        if (m_tracking) {
            m_tracking = false;
            SetPressed(false);
        }
        return 0;
    case WM_KEYDOWN:
        // The action key clicks the focused button, as the stylus does.
        if ((wParam == VK_RETURN || wParam == VK_SPACE) && IsWindowEnabled(hwnd))
            Click();
        return 0;
    case WM_GETDLGCODE:
        if (KindOf() == Kind::CheckBox)
            return DLGC_BUTTON;
        return DLGC_BUTTON | ((static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON
                                  ? DLGC_DEFPUSHBUTTON
                                  : DLGC_UNDEFPUSHBUTTON);
    case BM_CLICK:
        if (IsWindowEnabled(hwnd))
            Click();
        return 0;
    case BM_GETCHECK:
        return KindOf() == Kind::CheckBox ? m_check : BST_UNCHECKED;
    case BM_SETCHECK:
        if (KindOf() == Kind::CheckBox) {
            // Values other than BST_CHECKED, the indeterminate state included, are taken as
            // unchecked. The parent is not notified of a check set this way.
            const UINT check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            if (check != m_check) {
                m_check = check;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case BM_GETSTATE:
        // The bits are combined: a checked, pressed box with the focus answers 1 | 4 | 8 = 13.
        return static_cast<LRESULT>(m_check | (m_pressed ? BST_PUSHED : 0u) | (GetFocus() == hwnd ? BST_FOCUS : 0u));
    case BM_SETSTATE:
        SetPressed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // Only the type bits are replaced; the other style bits and m_check stay as they are.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (LOWORD(static_cast<WPARAM>(lParam)))
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    default:
        if (const auto answer = controls::TextControlMessage(hwnd, m_font, message, wParam, lParam))
            return *answer;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The toggle comes before the notification, so a parent that sends BM_GETCHECK from its BN_CLICKED
// handler reads the new state. A check box that is not automatic keeps its mark until BM_SETCHECK
// changes it.
void ButtonControl::Click() {
    if (KindOf() == Kind::CheckBox && IsAuto()) {
        m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    controls::NotifyParent(m_hwnd, BN_CLICKED);
}

void ButtonControl::SetPressed(bool pressed) {
    // Each tracked stylus move comes through here, so an unchanged state must not cause a repaint.
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ButtonControl::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    RECT client;
    GetClientRect(m_hwnd, &client);
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    {
        // The inner block ends the font selection before EndPaint gives up the device context.
        controls::SelectedFont font(dc, m_font.get());
        if (KindOf() == Kind::CheckBox)
            PaintCheckBox(dc, client, enabled);
        else
            PaintPush(dc, client, enabled);
    }
    EndPaint(m_hwnd, &ps);
}

void ButtonControl::PaintPush(HDC dc, const RECT& client, bool enabled) {
    const int scale = controls::Scale();
    const controls::ControlColours colours = controls::AskColours(
        m_hwnd, dc, WM_CTLCOLORBTN, m_pressed ? controls::kHighlightTextColour : controls::kTextColour,
        m_pressed ? controls::kHighlightColour : controls::kFaceColour);
    // A pressed button shows as pressed whatever brush the parent offers.
    if (m_pressed)
        controls::FillBox(dc, client, controls::kHighlightColour);
    else
        controls::FillBackground(dc, client, colours);
    const bool isDefault = (static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // A default button has a frame twice as thick: at scale 2 it is 4 wide instead of 2.
    controls::DrawFrame(dc, client, controls::kTextColour, (isDefault ? 2 : 1) * scale);
    if (GetFocus() == m_hwnd && !m_pressed) {
        const int inset = 3 * scale;
        controls::DrawFrame(dc, RECT{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset},
                            controls::kLineColour);
    }
    // Disabled wins over pressed, and pressed wins over the colour obtained through the parent.
    SetTextColor(dc, !enabled ? controls::kDisabledTextColour
                              : m_pressed ? controls::kHighlightTextColour : colours.text);
    RECT box = client;
    const std::u16string text = WindowTextOf(m_hwnd);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void ButtonControl::PaintCheckBox(HDC dc, const RECT& client, bool enabled) {
    const int scale = controls::Scale();
    const controls::ControlColours colours =
        controls::AskColours(m_hwnd, dc, WM_CTLCOLORSTATIC, controls::kTextColour, controls::kWindowColour);
    controls::FillBackground(dc, client, colours);
    const int height = client.bottom - client.top;
    // The box follows the smaller of the window and font heights, but is at least 4. At scale 1,
    // height 20 and font height 14 give a side of 14 - 2 = 12 and a top offset of (20 - 12) / 2 =
    // 4.
    const int side = std::max(4, std::min(height, m_font.Height()) - 2 * scale);
    const int top = client.top + (height - side) / 2;
    const RECT box{client.left + scale, top, client.left + scale + side, top + side};
    controls::DrawCheckBox(dc, box, m_check == BST_CHECKED);
    if (m_pressed)
        controls::DrawFrame(dc, box, controls::kHighlightColour, 2 * scale);
    SetTextColor(dc, enabled ? colours.text : controls::kDisabledTextColour);
    // With that box at the left edge, its right side is at 1 + 12 = 13 and the text starts at 13 +
    // 4 = 17.
    RECT textBox{box.right + kCheckGap * scale, client.top, client.right, client.bottom};
    const std::u16string text = WindowTextOf(m_hwnd);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The focus frame surrounds the text area and leaves the box out, starting one scaled unit
    // before the text.
    if (GetFocus() == m_hwnd)
        controls::DrawFrame(dc, RECT{textBox.left - scale, client.top, client.right, client.bottom}, controls::kLineColour);
}

} // namespace ce
