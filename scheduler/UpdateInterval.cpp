/*
 * Maps the stored index to an interval and adds it to a calendar time by way of 64-bit file time
 * units, which takes care of day, month and year ends.
 */
#include "scheduler/UpdateInterval.h"

#include "platform/kernel/Kernel.h"

#include <array>

namespace chimecart {

namespace {

// The position is the stored index, so reordering rows would change the meaning of saved choices.
constexpr std::array<UpdateInterval, 9> kIntervals{{
    {0, 0, 10}, // 0
    {0, 0, 20}, // 1
    {0, 0, 30}, // 2
    {0, 0, 50}, // 3: fifty minutes, as the Today item's settings offer it
    {0, 1, 0},  // 4
    {0, 2, 0},  // 5
    {0, 6, 0},  // 6
    {0, 12, 0}, // 7
    {1, 0, 0},  // 8
}};

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kSecondsPerHour = 3'600;
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::uint64_t kFileTimeUnitsPerSecond = 10'000'000;

std::uint64_t ToUnits(const ce::FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

ce::FILETIME FromUnits(std::uint64_t units) {
    return ce::FILETIME{static_cast<ce::DWORD>(units & 0xFFFFFFFFu), static_cast<ce::DWORD>(units >> 32)};
}

} // namespace

std::int64_t UpdateInterval::seconds() const {
    return days * kSecondsPerDay + hours * kSecondsPerHour + minutes * kSecondsPerMinute;
}

UpdateInterval UpdateInterval::OfIndex(std::uint32_t index) {
    return index < kIntervals.size() ? kIntervals[index] : kIntervals.front();
}

ce::SYSTEMTIME StartTimeAfter(const ce::SYSTEMTIME& now, const UpdateInterval& interval) {
    ce::SYSTEMTIME whole = now;
    whole.wMilliseconds = 0;
    ce::FILETIME time;
    if (!ce::SystemTimeToFileTime(&whole, &time))
        return whole;
    // Fifty minutes are 3,000 seconds or 30,000,000,000 units, more than 32 bits hold. Starting at
    // 23:30, the result is 00:20 on the next day.
    const ce::FILETIME later =
        FromUnits(ToUnits(time) + static_cast<std::uint64_t>(interval.seconds()) * kFileTimeUnitsPerSecond);
    ce::SYSTEMTIME start;
    // If either conversion fails, the caller gets the current time without milliseconds, with no
    // interval added.
    if (!ce::FileTimeToSystemTime(&later, &start))
        return whole;
    start.wMilliseconds = 0;
    return start;
}

} // namespace chimecart
