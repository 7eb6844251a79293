#pragma once
// The one way to the window manager's state: a WindowLock holds the device lock for as long as it
// lives and hands out the state meanwhile.
//
//     WindowLock lock;            // the calling thread's device
//     WindowState& wm = *lock;
//
// Code that runs a window procedure lets go of the lock around it (lock.guard().unlock() / lock()),
// since a procedure may call back into the platform. Lock order: a service's own mutex may be held
// when a WindowLock is made, never the other way round.

#include "platform/kernel/Device.h"
#include "platform/user/WindowManager.h"
#include "platform/user/WindowState.h"

#include <mutex>

namespace ce {

class WindowLock {
public:
    WindowLock();
    explicit WindowLock(Device& device);
    // Lets go of the lock, then passes on the wake-ups the thread owes (Device::WakeOnRelease).
    ~WindowLock();
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

    WindowState& operator*() const { return m_manager.m_state; }
    WindowState* operator->() const { return &m_manager.m_state; }
    Device& device() const { return m_manager.device(); }
    WindowManager& manager() const { return m_manager; }
    std::unique_lock<std::mutex>& guard() { return m_guard; }
    // The lock is held while the WindowLock lives (and its guard is not let go of): it reaches the
    // thread and process records' guarded state, `thread.state(lock)`.
    operator const DeviceLockHeld&() const { return m_held; }

private:
    WindowManager& m_manager;
    Thread* m_self; // the calling device thread, if it is one of this device's
    std::unique_lock<std::mutex> m_guard;
    DeviceLockHeld m_held;
};

} // namespace ce
