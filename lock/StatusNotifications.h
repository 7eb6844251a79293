#pragma once
// The registry change notifications that keep the lock screen's counts and signal current: one per
// registry-backed status value, each delivering its message to the lock window on every change.

#include "platform/kernel/Types.h"
#include "platform/shell/ShellApi.h"

#include <array>

namespace lockveil {

class StatusNotifications {
public:
    StatusNotifications() = default;
    ~StatusNotifications() { Close(); }
    StatusNotifications(const StatusNotifications&) = delete;
    StatusNotifications& operator=(const StatusNotifications&) = delete;

    // Registers every notification to `window`; one that fails is left out.
    void Register(ce::HWND window);
    void Close();

private:
    std::array<ce::HREGNOTIFY, 4> m_handles{};
};

} // namespace lockveil
