#pragma once
// The window a stylus press landed on, from the touch until the stylus lifts. One per device
// (`device.service<StylusPress>()`); the stylus input sets and reads it. Its own lock is innermost.

#include "platform/kernel/Device.h"
#include "platform/kernel/Types.h"

#include <mutex>

namespace ce {

class StylusPress final : public DeviceService {
public:
    explicit StylusPress(Device&) {}

    void Begin(HWND window);
    // The window of the press under way, or none once the stylus is up.
    HWND Window() const;
    void End();

private:
    mutable std::mutex m_lock;
    HWND m_window;
};

} // namespace ce
