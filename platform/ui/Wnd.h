#pragma once
// The class library's window: an object bound to one window, whose procedure dispatches through the
// object's message map (OnWndMsg) and otherwise to the window's default handling.
//
// An object can also take over a window that exists already, such as a control a dialog template
// made (SubclassWindow, SubclassDlgItem): its procedure then comes first and what it does not handle
// goes on to the window's own procedure, so the control keeps working. WM_DRAWITEM, WM_MEASUREITEM,
// WM_NOTIFY and WM_COMMAND that a child sends its parent reach the child's own object first, when
// the parent and the child are both bound (OnChildNotify), so a control can draw its own rows and
// hear its own notifications.

#include "platform/kernel/Types.h"
#include "platform/ui/MessageMap.h"
#include "platform/user/User.h"

#include <string>
#include <utility>

namespace ce::ui {

// A message reflected from the parent to the child that sent it arrives at the child's OnWndMsg as
// WM_REFLECT_BASE + the message, with the parent's parameters.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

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

    // Taking over a window that exists. False when this object has a window already, the window
    // is not a window of this thread, or another object holds it.
    bool SubclassWindow(HWND hwnd);
    bool SubclassDlgItem(UINT id, CWnd* parent);
    // Gives the window back its own procedure; the window, or null when nothing was taken over.
    HWND UnsubclassWindow();
    // The object bound to a window of this thread, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);

    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
    // Clears `remove` and sets `add` in the style; with `flags`, SetWindowPos(flags) follows so the
    // window takes the change. False when the style was already so.
    bool ModifyStyle(DWORD remove, DWORD add, UINT flags = 0) const;
    bool ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0) const;
    HWND GetDlgItem(int id) const { return ce::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ce::GetDlgCtrlID(m_hWnd); }
    HWND GetParent() const { return ce::GetParent(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) const { return ce::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ce::IsWindowEnabled(m_hWnd); }
    void SetFont(HFONT font, BOOL redraw = TRUE) const;
    HFONT GetFont() const;
    // The platform's calls of the same names stay callable unqualified in derived classes.
    static HWND GetDlgItem(HWND dialog, int id) { return ce::GetDlgItem(dialog, id); }
    static int GetDlgCtrlID(HWND hwnd) { return ce::GetDlgCtrlID(hwnd); }
    static HWND GetParent(HWND hwnd) { return ce::GetParent(hwnd); }
    static BOOL EnableWindow(HWND hwnd, BOOL enable) { return ce::EnableWindow(hwnd, enable); }
    static BOOL IsWindowEnabled(HWND hwnd) { return ce::IsWindowEnabled(hwnd); }
    void SetRedraw(BOOL redraw = TRUE) const { ce::SendMessage(m_hWnd, WM_SETREDRAW, redraw ? TRUE : FALSE, 0); }

protected:
    // The one entry for every message: the message map first, then default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks a message up in the class's message map; a derived class chains to its base.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window's own handling of the message being processed.
    LRESULT Default();
    virtual void PostNcDestroy() {}
    // A message the parent got from this object's window (WM_DRAWITEM, WM_MEASUREITEM, WM_NOTIFY,
    // WM_COMMAND). True when handled here, with `result` the parent's answer; the parent then does
    // not handle it. By default it goes to OnWndMsg as WM_REFLECT_BASE + message.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    HWND m_hWnd;

private:
    friend class CWndBinder;
    LRESULT Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // What goes on after this object: the procedure of a window taken over, else default handling.
    LRESULT CallNext(UINT message, WPARAM wParam, LPARAM lParam);
    // The child a notification to this window came from, bound to an object, if it took it.
    bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    WNDPROC m_superProc; // the taken-over window's own procedure; empty for a window made bound

    UINT m_currentMessage = 0;
    WPARAM m_currentWParam = 0;
    LPARAM m_currentLParam = 0;
};

} // namespace ce::ui
