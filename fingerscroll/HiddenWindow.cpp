/*
 * Ties the engine's life to the window's: destruction shuts the engine down first, then ends the
 * message loop.
 */
#include "fingerscroll/HiddenWindow.h"

#include "fingerscroll/Engine.h"
#include "platform/user/User.h"

namespace swipedeck {

ce::LRESULT HiddenWindow::WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    switch (message) {
    case ce::WM_DESTROY:
        // The window exists before set_engine is called, so there may be no engine yet.
        if (m_engine)
            m_engine->Shutdown();
        ce::PostQuitMessage(0);
        return 0;
    case ce::WM_PAINT: {
        ce::PAINTSTRUCT paint;
        // Nothing is drawn, but without this pair the window would stay invalid and WM_PAINT would
        // keep coming.
        ce::BeginPaint(hwnd, &paint);
        ce::EndPaint(hwnd, &paint);
        return 0;
    }
    case ce::WM_COMMAND:
        if ((wParam & 0xFFFF) == kCommandExit) {
            ce::DestroyWindow(hwnd);
            return 0;
        }
        break;
    default:
        break;
    }
    return ce::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace swipedeck
