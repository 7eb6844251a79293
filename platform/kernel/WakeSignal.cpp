/*
 * Puts threads to sleep and wakes them with the Linux futex call on the signal's counter. The
 * kernel compares the counter with the armed value as it puts the thread to sleep, so a Raise made
 * after Arm turns the wait into an immediate return. Results of the call are ignored, since
 * callers recheck their condition anyway.
 */
#include "platform/kernel/WakeSignal.h"

#include <ctime>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ce {

namespace {

long Futex(std::atomic<std::uint32_t>& word, int op, std::uint32_t value, const timespec* timeout) {
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    return syscall(SYS_futex, &word, op, value, timeout, nullptr, FUTEX_BITSET_MATCH_ANY);
}

} // namespace

void WakeSignal::Notify() { Futex(m_word, FUTEX_WAKE_PRIVATE, 1, nullptr); }

void WakeSignal::Wait(std::uint32_t armed, std::optional<TimePoint> until) {
    if (!until) {
        Futex(m_word, FUTEX_WAIT_PRIVATE, armed, nullptr);
        return;
    }
    // FUTEX_WAIT_BITSET takes an absolute time on CLOCK_MONOTONIC, the clock steady_clock reads.
    const auto since = until->time_since_epoch();
    // A time at or before the clock's epoch has already passed, and a negative timespec would be
    // refused.
    if (since.count() <= 0)
        return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    // Whole seconds and the remainder go in separately: 2,500,000,000 ns becomes 2 s and
    // 500,000,000 ns.
    const timespec at{static_cast<time_t>(seconds.count()),
                      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
    Futex(m_word, FUTEX_WAIT_BITSET_PRIVATE, armed, &at);
}

} // namespace ce
