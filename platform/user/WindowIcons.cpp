// The icons a window is given with WM_SETICON, as default handling keeps them.

#include "platform/user/User.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <cstdint>
#include <utility>

namespace ce::user_detail {

LRESULT DefWindowIconMessage(HWND hwnd, UINT message, WPARAM which, LPARAM icon) {
    if (which != ICON_SMALL && which != ICON_BIG)
        return 0;
    WindowLock lock;
    WindowState& wm = *lock;
    Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    HICON& slot = w->icons[which];
    if (message == WM_SETICON)
        return static_cast<LRESULT>(std::exchange(slot, HICON{static_cast<std::uint32_t>(icon)}).value);
    // A class has one icon, so it stands in for either kind.
    const HICON shown = slot || !w->window_class ? slot : w->window_class->info.hIcon;
    return static_cast<LRESULT>(shown.value);
}

} // namespace ce::user_detail
