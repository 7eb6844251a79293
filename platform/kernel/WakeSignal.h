#pragma once
// The word a blocked device thread sleeps on. Whether a thread sleeps or wakes is always decided under
// the device lock; the signal only carries the wake-up itself, so that a waker can let go of the lock
// first and the woken thread does not wake only to wait for that lock.
//
//     waiter (lock held): armed = signal.Arm(); unlock; signal.Wait(armed, until); lock
//     waker  (lock held): signal.Raise();  then, locked or not: signal.Notify()

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace ce {

class WakeSignal {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The value Wait compares against. Read under the lock, with the decision to sleep.
    std::uint32_t Arm() const { return m_word.load(std::memory_order_relaxed); }
    // Makes a Wait on any earlier Arm return. Under the lock, so no wake-up is lost between the
    // waiter's unlocking and its sleep.
    void Raise() { m_word.fetch_add(1, std::memory_order_relaxed); }
    // Wakes the thread sleeping in Wait, if it sleeps yet.
    void Notify();
    // Sleeps until a Raise after `armed`, or `until` passes. It may return early; callers look again
    // under the lock.
    void Wait(std::uint32_t armed, std::optional<TimePoint> until);

private:
    std::atomic<std::uint32_t> m_word{0};
};

} // namespace ce
