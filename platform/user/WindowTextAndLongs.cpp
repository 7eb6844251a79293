// A window's text, its longs (styles, id, user data, extra bytes) and its procedure.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace ce {

using namespace user_detail;

// Copies as much of the title as fits along with a terminator, and returns the count without that
// zero. A ten-character title read with maxChars 5 gives four characters, the zero at index 4, and
// a return of 4. An unknown window, a null buffer or a size below 1 returns 0 and leaves the
// buffer untouched.
int GetWindowText(HWND hwnd, LPWSTR buffer, int maxChars) {
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(hwnd);
    if (!w || !buffer || maxChars <= 0)
        return 0;
    const int n = std::min<int>(static_cast<int>(w->title.size()), maxChars - 1);
    std::copy_n(w->title.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

int GetWindowTextLength(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(hwnd);
    return w ? static_cast<int>(w->title.size()) : 0;
}

// The text travels as WM_SETTEXT instead of being stored in title here, so the window's procedure
// has its say. This function takes no WindowLock of its own around the send.
BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND hwnd) { return GetWindowLong(hwnd, GWL_ID); }

LONG GetWindowLong(HWND hwnd, int index) {
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->ex_style);
    case GWL_ID:
        return w->id;
    case GWL_USERDATA:
        return w->user_data;
    case GWL_HINSTANCE:
        return static_cast<LONG>(w->process_id);
    default:
        // The index is a byte offset, while extra holds whole LONGs. With four-byte LONGs, offset
        // 8 reads slot 2, and so do 9 to 11.
        if (index >= 0 && static_cast<std::size_t>(index) / sizeof(LONG) < w->extra.size())
            return w->extra[static_cast<std::size_t>(index) / sizeof(LONG)];
        return 0;
    }
}

// Returns the value that was replaced. A 0 is ambiguous: the old value may have been 0, or the
// window or index was not found and nothing changed.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    WindowLock lock;
    WindowState& wm = *lock;
    Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    LONG old = 0;
    switch (index) {
    case GWL_STYLE:
        old = static_cast<LONG>(w->style);
        // Visibility cannot be changed through the style: the WS_VISIBLE bit of the new value is
        // dropped and the window's present one kept.
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->ex_style);
        w->ex_style = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        old = w->id;
        w->id = value;
        break;
    case GWL_USERDATA:
        old = w->user_data;
        w->user_data = value;
        break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) / sizeof(LONG) < w->extra.size()) {
            auto& slot = w->extra[static_cast<std::size_t>(index) / sizeof(LONG)];
            old = slot;
            slot = value;
        }
        break;
    }
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(hwnd);
    return w ? w->proc : WNDPROC{};
}

WNDPROC SetWindowLong(HWND hwnd, int index, WNDPROC procedure) {
    if (index != GWL_WNDPROC)
        return WNDPROC{};
    WindowLock lock;
    WindowState& wm = *lock;
    Window* w = wm.Find(hwnd);
    // An empty procedure is refused before anything is moved, so the window keeps the one it has.
    if (!w || !procedure)
        return WNDPROC{};
    // The old procedure is handed to the caller, who needs it to pass messages on when
    // subclassing.
    WNDPROC old = std::move(w->proc);
    w->proc = std::move(procedure);
    return old;
}

} // namespace ce
