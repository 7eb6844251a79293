#pragma once
// The class library's window: an object bound to one window, whose procedure dispatches through the
// object's message map (OnWndMsg) and otherwise to the window's default handling.

#include "platform/kernel/Types.h"
#include "platform/ui/MessageMap.h"
#include "platform/user/User.h"

#include <string>

namespace ce::ui {

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Registers the class on first use and makes the window, bound to this object.
    bool CreateEx(DWORD exStyle, const std::u16string& className, const std::u16string& title, DWORD style, RECT rect,
                  HWND parent, UINT id);
    bool DestroyWindow();

    BOOL ShowWindow(int command) const { return ce::ShowWindow(m_hWnd, command); }
    BOOL UpdateWindow() const { return ce::UpdateWindow(m_hWnd); }
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) const {
        return ce::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) const {
        return ce::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void Invalidate(BOOL erase = TRUE) const { ce::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) const { ce::InvalidateRect(m_hWnd, rect, erase); }
    UINT SetTimer(UINT id, UINT elapse) const { return ce::SetTimer(m_hWnd, id, elapse); }
    BOOL KillTimer(UINT id) const { return ce::KillTimer(m_hWnd, id); }
    void GetClientRect(RECT* rect) const { ce::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ce::GetWindowRect(m_hWnd, rect); }
    void SetWindowText(const std::u16string& text) const { ce::SetWindowText(m_hWnd, text.c_str()); }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ce::PostMessage(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ce::SendMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL IsWindowVisible() const { return ce::IsWindowVisible(m_hWnd); }
    void SetForegroundWindow() const { ce::SetForegroundWindow(m_hWnd); }
    HWND SetCapture() const { return ce::SetCapture(m_hWnd); }

protected:
    // The one entry for every message: the message map first, then default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks a message up in the class's message map; a derived class chains to its base.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window's own handling of the message being processed.
    LRESULT Default();
    virtual void PostNcDestroy() {}

    HWND m_hWnd;

private:
    friend class CWndBinder;
    LRESULT Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_currentMessage = 0;
    WPARAM m_currentWParam = 0;
    LPARAM m_currentLParam = 0;
};

} // namespace ce::ui
