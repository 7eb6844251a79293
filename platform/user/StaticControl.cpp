/*
 * Draws a text label and reports taps on it. WindowProc handles painting, taps and the dialog code
 * itself, offers other messages to the shared text-control helper and leaves the rest to
 * DefWindowProc. OnPaint reads text, style and enabled state from the window afresh, so beside the
 * handle only the font is kept between paints.
 */
#include "platform/user/StaticControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/DialogManager.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <string>

namespace ce {

StaticControl::StaticControl(HWND hwnd) : m_hwnd(hwnd) {}

LRESULT StaticControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONUP:
        // Only a static with SS_NOTIFY gets taps at all: without it the tap went to what is beneath.
        if (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & SS_NOTIFY)
            controls::NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        if (const auto answer = controls::TextControlMessage(hwnd, m_font, message, wParam, lParam))
            return *answer;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void StaticControl::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    RECT client;
    GetClientRect(m_hwnd, &client);
    {
        controls::SelectedFont font(dc, m_font.get());
        const controls::ControlColours colours =
            controls::AskColours(m_hwnd, dc, WM_CTLCOLORSTATIC, controls::kTextColour, controls::kWindowColour);
        controls::FillBackground(dc, client, colours);
        // This comes after AskColours, so the disabled colour replaces whatever text colour the
        // parent chose.
        if (!IsWindowEnabled(m_hwnd))
            SetTextColor(dc, controls::kDisabledTextColour);
        const DWORD style = static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE));
        // The low two bits hold the alignment; the value 3 matches neither case and draws
        // left-aligned.
        const DWORD align = style & 0x3;
        UINT format = align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        format |= (style & SS_CENTERIMAGE) ? DT_VCENTER | DT_SINGLELINE : DT_WORDBREAK;
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        // The extra place is for the terminator GetWindowText writes, and resize then cuts to the
        // copied count: "OK" needs 3 places and ends at size 2.
        std::u16string text(static_cast<std::size_t>(GetWindowTextLength(m_hwnd)) + 1, u'\0');
        text.resize(static_cast<std::size_t>(GetWindowText(m_hwnd, text.data(), static_cast<int>(text.size()))));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
    }
    EndPaint(m_hwnd, &ps);
}

} // namespace ce
