// Timers: due on the device clock, handed out by GetMessage when nothing posted matches.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace ce {

using namespace user_detail;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    WindowLock lock;
    WindowState& wm = *lock;
    Device& device = lock.device();
    Thread* thread = &CurrentThread();
    if (hwnd) {
        Window* w = wm.Find(hwnd);
        if (!w)
            return 0;
        thread = w->thread;
    }
    // A window's timer goes to the queue of the thread that owns the window, whichever thread
    // calls.
    auto& q = wm.QueueOf(*thread);
    if (!hwnd) {
        // A timer without a window and with id 0 gets one above the highest such id: 3 and 5 in
        // the queue give 6.
        UINT next = 1;
        for (const auto& t : q.timers)
            if (!t.hwnd)
                next = std::max(next, t.id + 1);
        id = id ? id : next;
    }
    // Setting a timer that exists replaces it, with its due time counted afresh.
    std::erase_if(q.timers, [&](const ThreadTimer& t) { return t.hwnd == hwnd && t.id == id; });
    q.timers.push_back(ThreadTimer{hwnd, id, elapse, device.clock().Ticks() + elapse, std::move(proc)});
    device.Wake(*thread);
    // A window timer may keep id 0 in the queue; 1 is returned then, since 0 means failure.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    WindowLock lock;
    WindowState& wm = *lock;
    Thread* thread = &CurrentThread();
    if (hwnd) {
        Window* w = wm.Find(hwnd);
        if (!w)
            return FALSE;
        thread = w->thread;
    }
    auto& q = wm.QueueOf(*thread);
    return std::erase_if(q.timers, [&](const ThreadTimer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

} // namespace ce
