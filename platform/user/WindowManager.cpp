/*
 * Ties the window state to the device's life: it cleans up when a thread exits or the device shuts
 * down, and lets a host thread sleep until the screen changes.
 */
#include "platform/user/WindowManager.h"

#include "platform/user/SystemControlClasses.h"

#include <mutex>

namespace ce {

WindowManager::WindowManager(Device& device) : m_device(device), m_state(device) {
    AddSystemControlClasses(m_state);
    device.AddThreadExitHook([this](Thread& thread) {
        {
            std::unique_lock guard(m_device.lock());
            m_state.RemoveThreadWindows(thread, DeviceLockHeld(m_device, guard));
        }
        FlushGraveyard();
    });
}

void WindowManager::Shutdown() {
    std::unordered_map<std::uint32_t, Window> windows;
    {
        std::lock_guard guard(m_device.lock());
        windows = m_state.TakeWindows();
    }
    FlushGraveyard();
}

void WindowManager::FlushGraveyard() {
    // Declared outside the locked block, so the procedures are destroyed only once the lock is
    // released.
    std::vector<WNDPROC> dead;
    {
        std::lock_guard guard(m_device.lock());
        dead = m_state.TakeGraveyard();
    }
}

bool WindowManager::WaitScreenChange(std::uint64_t seen, std::chrono::milliseconds timeout, std::stop_token stop) {
    std::unique_lock guard(m_device.lock());
    // Shutdown ends the wait too, so the version is compared again and shutdown alone gives false.
    return m_state.screen_changed().wait_for(guard, stop, timeout, [&] {
        return m_state.screen_version() != seen || m_device.shutting_down();
    }) && m_state.screen_version() != seen;
}

} // namespace ce
