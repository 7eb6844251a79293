#pragma once
// The device clock. Local time and tick counts come from here, and so does every deadline of a timer,
// Sleep or timed wait, so a test that drives a manual clock never waits through a real period.

#include "platform/kernel/Types.h"

#include <chrono>
#include <cstdint>

namespace ce {

enum class ClockMode { Real, Manual };

// Device time is counted in milliseconds. Ticks start at boot; local time is ticks plus an offset,
// so setting the local time moves the calendar but never makes a pending timer fire early or late.
class Clock {
public:
    explicit Clock(ClockMode mode);

    ClockMode mode() const { return m_mode; }
    std::uint64_t Ticks() const;
    // Milliseconds since 1 January 1601, local time.
    std::int64_t LocalMs() const;
    void SetLocalMs(std::int64_t localMs);

    // Manual clock only: move ticks forward to the given value.
    void SetTicks(std::uint64_t ticks);

    // Host time at which a given device tick falls (real clock), for timed waits.
    std::chrono::steady_clock::time_point HostTimeOf(std::uint64_t ticks) const;

private:
    ClockMode m_mode;
    std::chrono::steady_clock::time_point m_boot;
    std::uint64_t m_manualTicks = 0;
    std::int64_t m_localOffsetMs = 0; // local = ticks + offset
};

// Calendar arithmetic on SYSTEMTIME and FILETIME values.
std::int64_t SystemTimeToMs(const SYSTEMTIME& st); // ms since 1601; wDayOfWeek is ignored
SYSTEMTIME MsToSystemTime(std::int64_t ms);        // fills every field, weekday included
bool IsValidSystemTime(const SYSTEMTIME& st);

} // namespace ce
