#pragma once
// Which fling is running, if any. Each fling has its own number, so a touch-down stops exactly the
// fling it saw and a fling started afterwards is not mistaken for one already stopped. Shutdown waits
// here for the last fling thread to leave.

#include "platform/kernel/Types.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace swipedeck {

class FlingControl {
public:
    using FlingId = std::uint64_t;

    // Makes the device event that shutdown waits on; call on a device thread.
    void Open();
    void Close();

    // A new fling, running from now on: a touch-down that comes before its thread starts still stops it.
    FlingId Begin();
    bool IsRunning(FlingId id) const { return m_running.load(std::memory_order_acquire) == id; }
    // Stops the running fling; true when there was one.
    bool Stop();
    // The fling thread is done with the engine.
    void End(FlingId id);
    // Stops any fling and waits until its thread has left; false on time-out.
    bool StopAndWait(ce::DWORD milliseconds);

private:
    static constexpr FlingId kNone = 0;

    std::atomic<FlingId> m_running{kNone};
    std::mutex m_mutex; // guards the two below
    FlingId m_lastId = kNone;
    int m_liveThreads = 0;
    ce::HANDLE m_noThreads; // manual reset, signalled while no fling thread lives
};

} // namespace swipedeck
