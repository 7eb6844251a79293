#pragma once
// The window manager, one per device: it owns the window state and lets it be reached only through
// a WindowLock (platform/user/WindowLock.h), so that nothing touches a window without the device
// lock. What it does itself takes the lock on its own.

#include "platform/kernel/Device.h"
#include "platform/user/WindowState.h"

#include <chrono>
#include <cstdint>
#include <stop_token>

namespace ce {

class WindowManager final : public DeviceService {
public:
    explicit WindowManager(Device& device);
    void Shutdown() override;

    Device& device() { return m_device; }

    // Destroys the procedures of removed windows. Lock NOT held: they may hold a program's objects.
    void FlushGraveyard();
    // Host side: waits until the screen's version differs from `seen`. Lock NOT held.
    bool WaitScreenChange(std::uint64_t seen, std::chrono::milliseconds timeout, std::stop_token stop = {});

private:
    friend class WindowLock;

    Device& m_device;
    WindowState m_state;
};

} // namespace ce
