#include "platform/ui/Wnd.h"

namespace ce::ui {

// Binds a window to its object at WM_CREATE, the first message a window gets, by replacing the
// class's procedure with one that carries the object.
class CWndBinder {
public:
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

CWnd::~CWnd() {
    if (m_hWnd && IsWindow(m_hWnd)) {
        // The object goes first: the window must not call into it any more.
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
    const HWND hwnd = CreateWindowEx(exStyle, className.c_str(), title.c_str(), style, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, parent, HMENU{id}, HINSTANCE{}, this);
    return static_cast<bool>(hwnd);
}

bool CWnd::DestroyWindow() { return m_hWnd && ce::DestroyWindow(m_hWnd); }

LRESULT CWnd::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT savedMessage = m_currentMessage;
    const WPARAM savedW = m_currentWParam;
    const LPARAM savedL = m_currentLParam;
    m_currentMessage = message;
    m_currentWParam = wParam;
    m_currentLParam = lParam;
    const LRESULT result = WindowProc(message, wParam, lParam);
    m_currentMessage = savedMessage;
    m_currentWParam = savedW;
    m_currentLParam = savedL;
    if (message == WM_DESTROY) {
        m_hWnd = HWND{};
        PostNcDestroy();
    }
    (void)hwnd;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, result))
        return result;
    return DefWindowProc(m_hWnd, message, wParam, lParam);
}

bool CWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT CWnd::Default() { return DefWindowProc(m_hWnd, m_currentMessage, m_currentWParam, m_currentLParam); }

} // namespace ce::ui
