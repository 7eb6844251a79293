#pragma once
// The power watcher: a thread that reads the power manager's notifications from a message queue and
// forwards battery levels and power transitions to its windows with blocking sends, so that their
// handlers run on the windows' own thread.

#include "platform/kernel/Types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace lockveil {

// One notification as the queue delivers it: the event code at offset 0, the flags at 4 and, for a
// transition, the new state's name from 12; for a power-information change the battery percentage is
// the byte at 34.
struct PowerEvent {
    ce::DWORD code = 0;
    ce::DWORD flags = 0;
    ce::BYTE byte = 0; // the battery percentage, or the low byte of the state name's first character
};
inline constexpr std::size_t kPowerMessageBytes = 44;
// Reads the fields of a notification; bytes beyond the message read as 0. Nothing for a message too
// short to hold its event code and flags.
std::optional<PowerEvent> ReadPowerEvent(std::span<const std::uint8_t> message);

class PowerWatcher {
public:
    PowerWatcher();
    ~PowerWatcher();
    PowerWatcher(const PowerWatcher&) = delete;
    PowerWatcher& operator=(const PowerWatcher&) = delete;

    // Adds a receiver of the forwarded events; ignored while the thread runs.
    void Register(ce::HWND window);
    // Starts the thread unless it runs, and returns once it listens (true) or has failed to.
    bool Start();
    // Ends the thread: true at once when it does not run; false when it does not end within ten
    // seconds.
    bool Stop();
    bool running() const { return m_state->running; }

private:
    // What the thread uses. The thread keeps its own reference, so that a watcher destroyed while
    // its thread still ends leaves nothing dangling.
    struct State {
        std::atomic<bool> stop{false};
        std::atomic<bool> running{false};
        std::vector<ce::HWND> windows;
        ce::HANDLE queue;
        ce::HANDLE notification;
        ce::HANDLE ready;
    };
    static ce::DWORD Run(State& state);
    void CloseNotificationAndQueue();

    std::shared_ptr<State> m_state;
    ce::HANDLE m_thread;
};

} // namespace lockveil
