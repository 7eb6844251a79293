/*
 * Ties an object to a window and passes the window's messages through it. CreateEx hands the
 * object to the creation call and CWndBinder binds it at WM_CREATE; SubclassWindow binds to an
 * existing window and keeps its old procedure. From then on messages enter at Route, which offers
 * a child's notification to the child's object first and otherwise calls WindowProc, where
 * OnWndMsg may answer and CallNext takes the rest. The binding ends at WM_DESTROY, in
 * UnsubclassWindow or with the object.
 */
#include "platform/ui/Wnd.h"

#include "platform/kernel/Kernel.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/CommonControls.h"
#include "platform/user/UserExtras.h"

namespace ce::ui {

namespace {

// Asks a window for the object bound to it, in the range of messages the class library keeps for
// itself; a window no object holds answers 0.
constexpr UINT kQueryBoundObject = 0x0360;

} // namespace

// Binds a window to its object at WM_CREATE, the first message a window gets, by replacing the
// class's procedure with one that carries the object.
class CWndBinder {
public:
    // Creation parameters must be null or a CWnd pointer, since they are cast to one. The handle
    // is stored before WM_CREATE is routed, so a handler of that message can already use the
    // object's window.
    static LRESULT ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            if (auto* object = static_cast<CWnd*>(cs->lpCreateParams)) {
                object->m_hWnd = hwnd;
                SetWindowLong(hwnd, GWL_WNDPROC, [object](HWND h, UINT m, WPARAM w, LPARAM l) {
                    return object->Route(h, m, w, l);
                });
                return object->Route(hwnd, message, wParam, lParam);
            }
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
};

// With the procedure replaced first, WM_DESTROY no longer reaches Route, so PostNcDestroy does not
// run for a window that ends here.
CWnd::~CWnd() {
    if (m_hWnd && IsWindow(m_hWnd)) {
        // The object goes first: the window must not call into it any more. A window taken over
        // gets its own procedure back, so it cleans up as it would have.
        if (m_superProc)
            SetWindowLong(m_hWnd, GWL_WNDPROC, m_superProc);
        else
            SetWindowLong(m_hWnd, GWL_WNDPROC, WNDPROC(DefWindowProc));
        ce::DestroyWindow(m_hWnd);
    }
}

bool CWnd::CreateEx(DWORD exStyle, const std::u16string& className, const std::u16string& title, DWORD style,
                    RECT rect, HWND parent, UINT id) {
    WNDCLASS wc;
    if (!GetClassInfo(HINSTANCE{}, className.c_str(), &wc)) {
        wc = WNDCLASS{};
        wc.lpszClassName = className.c_str();
        wc.lpfnWndProc = &CWndBinder::ClassProc;
        if (!RegisterClass(&wc))
            return false;
    }
    // The rectangle holds edges, not sizes: {10, 20, 110, 60} makes a window 100 wide and 40 high
    // at (10, 20). The menu argument carries the child id.
    const HWND hwnd = CreateWindowEx(exStyle, className.c_str(), title.c_str(), style, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, parent, HMENU{id}, HINSTANCE{}, this);
    if (!hwnd)
        return false;
    // A class of the platform's own (a control) does not bind: the object takes the window over.
    if (!m_hWnd && !SubclassWindow(hwnd)) {
        ce::DestroyWindow(hwnd);
        return false;
    }
    return true;
}

bool CWnd::DestroyWindow() { return m_hWnd && ce::DestroyWindow(m_hWnd); }

bool CWnd::SubclassWindow(HWND hwnd) {
    if (m_hWnd || !IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId() ||
        FromHandlePermanent(hwnd))
        return false;
    // Read before the procedure is replaced, because CallNext and UnsubclassWindow need the old
    // one.
    m_superProc = GetWindowProc(hwnd);
    m_hWnd = hwnd;
    SetWindowLong(hwnd, GWL_WNDPROC, [this](HWND h, UINT m, WPARAM w, LPARAM l) { return Route(h, m, w, l); });
    return true;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent)
        return false;
    const HWND control = ce::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
    return control && SubclassWindow(control);
}

// A window made bound has no m_superProc, so it stays bound and null comes back. Otherwise both
// members are cleared, and the destructor then leaves the released window alone.
HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd || !m_superProc)
        return HWND{};
    const HWND hwnd = std::exchange(m_hWnd, HWND{});
    SetWindowLong(hwnd, GWL_WNDPROC, std::exchange(m_superProc, WNDPROC{}));
    return hwnd;
}

// The thread test comes first, so the query is sent only within the calling thread. Route answers
// it with the object's address; an answer of 0 becomes null.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId())
        return nullptr;
    return reinterpret_cast<CWnd*>(ce::SendMessage(hwnd, kQueryBoundObject, 0, 0));
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) const {
    const DWORD style = GetStyle();
    // `add` is applied last, so a bit in both masks ends up set: style 5, remove 4, add 6 gives 1
    // | 6 = 7.
    const DWORD next = (style & ~remove) | add;
    if (next == style)
        return false;
    SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
    if (flags)
        ce::SetWindowPos(m_hWnd, HWND{}, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return true;
}

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) const {
    const DWORD style = GetExStyle();
    const DWORD next = (style & ~remove) | add;
    if (next == style)
        return false;
    SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(next));
    if (flags)
        ce::SetWindowPos(m_hWnd, HWND{}, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return true;
}

void CWnd::SetFont(HFONT font, BOOL redraw) const {
    ce::SendMessage(m_hWnd, WM_SETFONT, font.value, redraw ? TRUE : FALSE);
}

HFONT CWnd::GetFont() const { return HFONT{static_cast<std::uint32_t>(ce::SendMessage(m_hWnd, WM_GETFONT, 0, 0))}; }

LRESULT CWnd::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kQueryBoundObject)
        return reinterpret_cast<LRESULT>(this);
    // A handler may send its own window another message and so re-enter Route. Saving and
    // restoring the current message lets Default still pass on the outer one after the inner one
    // has ended.
    const UINT savedMessage = m_currentMessage;
    const WPARAM savedW = m_currentWParam;
    const LPARAM savedL = m_currentLParam;
    m_currentMessage = message;
    m_currentWParam = wParam;
    m_currentLParam = lParam;
    LRESULT result = 0;
    if (!ReflectToChild(message, wParam, lParam, result))
        result = WindowProc(message, wParam, lParam);
    m_currentMessage = savedMessage;
    m_currentWParam = savedW;
    m_currentLParam = savedL;
    // The saved members are put back before this step, because an override of PostNcDestroy may
    // delete the object; after it only the local result is used.
    if (message == WM_DESTROY) {
        m_hWnd = HWND{};
        m_superProc = WNDPROC{};
        PostNcDestroy();
    }
    (void)hwnd;
    return result;
}

bool CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child;
    switch (message) {
    case WM_COMMAND:
        // A menu command has lParam 0, so no child is found and the parent handles it.
        child = HWND{static_cast<std::uint32_t>(lParam)};
        break;
    case WM_NOTIFY:
        if (lParam)
            child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        break;
    case WM_DRAWITEM:
        if (lParam)
            child = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        // This structure carries a control id and no handle, so the child is looked up by id.
        if (lParam)
            child = ce::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
        break;
    default:
        return false;
    }
    if (!child || child == m_hWnd)
        return false;
    CWnd* object = FromHandlePermanent(child);
    return object && object != this && object->OnChildNotify(message, wParam, lParam, &result);
}

// WM_COMMAND, 0x0111, arrives as 0xBC00 + 0x0111 = 0xBD11. OnWndMsg is called directly, not
// through WindowProc, so an unhandled reflection returns to the parent instead of going to the
// child's default handling.
bool CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT answer = 0;
    if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, answer))
        return false;
    if (result)
        *result = answer;
    return true;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, result))
        return result;
    return CallNext(message, wParam, lParam);
}

bool CWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT CWnd::CallNext(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_superProc)
        return CallWindowProc(m_superProc, m_hWnd, message, wParam, lParam);
    return DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Valid only while a message is being routed. It passes on the parameters as they arrived, not a
// handler's changed copies.
LRESULT CWnd::Default() { return CallNext(m_currentMessage, m_currentWParam, m_currentLParam); }

} // namespace ce::ui
