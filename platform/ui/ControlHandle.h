#pragma once
// What every class-library control wrapper can do with its window: a non-owning handle to a control
// (from GetDlgItem, say). Copying it copies the handle; it never destroys the window, so a wrapper
// may be made for a moment or kept as a member once the dialog's controls exist.

#include "platform/kernel/Types.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <string>
#include <utility>

namespace ce::ui {

class CControlHandle {
public:
    CControlHandle() = default;
    explicit CControlHandle(HWND hwnd) : m_hWnd(hwnd) {}

    void Attach(HWND hwnd) { m_hWnd = hwnd; }
    HWND Detach() { return std::exchange(m_hWnd, HWND{}); }
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ce::SendMessage(m_hWnd, message, wParam, lParam);
    }
    void SetWindowText(const std::u16string& text) const { ce::SetWindowText(m_hWnd, text.c_str()); }
    std::u16string GetWindowText() const {
        std::u16string text(static_cast<std::size_t>(ce::GetWindowTextLength(m_hWnd)) + 1, u'\0');
        text.resize(static_cast<std::size_t>(ce::GetWindowText(m_hWnd, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    int GetWindowTextLength() const { return ce::GetWindowTextLength(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) const { return ce::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ce::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int command) const { return ce::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ce::IsWindowVisible(m_hWnd); }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) const {
        return ce::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    BOOL MoveWindow(const RECT& rect, BOOL repaint = TRUE) const {
        return ce::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
    }
    void GetWindowRect(RECT* rect) const { ce::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(RECT* rect) const { ce::GetClientRect(m_hWnd, rect); }
    HWND SetFocus() const { return ce::SetFocus(m_hWnd); }
    void SetFont(HFONT font, BOOL redraw = TRUE) const {
        ce::SendMessage(m_hWnd, WM_SETFONT, font.value, MAKELPARAM(static_cast<WORD>(redraw), 0));
    }
    HFONT GetFont() const { return HFONT{static_cast<std::uint32_t>(ce::SendMessage(m_hWnd, WM_GETFONT, 0, 0))}; }
    int GetDlgCtrlID() const { return ce::GetDlgCtrlID(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) const { ce::InvalidateRect(m_hWnd, nullptr, erase); }

protected:
    HWND m_hWnd;
};

} // namespace ce::ui
