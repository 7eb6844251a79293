// The window classes: registration per process, the platform's own classes, and lookup by name.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace ce {

using namespace user_detail;

// Records a copy of the caller's structure under the calling process's id, the same id the lookups
// pass.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName)
        return 0;
    WindowLock lock;
    WindowState& wm = *lock;
    ATOM atom = wm.AddClass(*wc, CurrentProcess().id());
    if (!atom)
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

// The instance is ignored: name and calling process pick the class.
BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.RemoveClass(Text(className), CurrentProcess().id());
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR className, WNDCLASS* wc) {
    WindowLock lock;
    WindowState& wm = *lock;
    auto c = wm.FindClass(Text(className), CurrentProcess().id());
    if (!c)
        return FALSE;
    if (wc)
        *wc = c->info;
    return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR buffer, int maxChars) {
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(hwnd);
    // A maxChars of 0 would make n below -1 and put the terminator in front of the buffer.
    if (!w || !buffer || maxChars <= 0)
        return 0;
    const auto& name = w->window_class->name;
    // One place is kept for the terminator, which the result does not count: a name of 6
    // characters with maxChars 4 gives n = min(6, 3) = 3, so three characters and a zero are
    // written.
    const int n = std::min<int>(static_cast<int>(name.size()), maxChars - 1);
    std::copy_n(name.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

} // namespace ce
