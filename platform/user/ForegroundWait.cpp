/*
 * Lets a thread sleep until the count of foreground changes differs from the one its caller last
 * saw, or until a time-out passes.
 */
#include "platform/user/ForegroundWait.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/WindowLock.h"

#include <optional>

namespace ce {

namespace {

// Keeps the thread on the list of foreground waiters for as long as it blocks, however the wait
// ends (a terminated thread unwinds through it).
class ForegroundWaiter {
public:
    ForegroundWaiter(WindowState& wm, Thread& self) : m_wm(wm), m_self(self) { m_wm.AddForegroundWaiter(m_self); }
    ~ForegroundWaiter() { m_wm.RemoveForegroundWaiter(m_self); }
    ForegroundWaiter(const ForegroundWaiter&) = delete;
    ForegroundWaiter& operator=(const ForegroundWaiter&) = delete;

private:
    WindowState& m_wm;
    Thread& m_self;
};

// A stored handle that no longer finds a window is given out as null.
HWND LiveForeground(const WindowState& wm) { return wm.Find(wm.foreground()) ? wm.foreground() : HWND{}; }

} // namespace

DWORD GetForegroundChangeCount(HWND* foreground) {
    WindowLock lock;
    if (foreground)
        *foreground = LiveForeground(*lock);
    return lock->foreground_changes();
}

DWORD WaitForegroundChange(DWORD* seen, HWND* foreground, DWORD milliseconds) {
    if (!seen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Device& device = CurrentDevice();
    Thread& self = CurrentThread();
    WindowLock lock(device);
    WindowState& wm = *lock;
    const DWORD before = *seen;
    std::optional<std::uint64_t> deadline;
    if (milliseconds != INFINITE)
        deadline = device.clock().Ticks() + milliseconds;
    bool changed = false;
    {
        ForegroundWaiter waiter(wm, self);
        // Compares with the caller's count, not the one on entry: if *seen is 4 and the count is
        // already 5, the condition holds from the start.
        changed = device.Block(lock.guard(), self, [&] { return wm.foreground_changes() != before; }, deadline);
    }
    *seen = wm.foreground_changes();
    if (foreground)
        *foreground = LiveForeground(wm);
    return changed ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

} // namespace ce
