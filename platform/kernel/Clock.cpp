/*
 * Supplies device time as a tick count plus an offset to local time, and converts between
 * SYSTEMTIME and milliseconds since 1601. Calendar conversions go through a day count based on
 * 1970, shifted by kDays1601To1970. The clock takes no lock of its own, so changes to its ticks or
 * offset need one from the caller where threads share it.
 */
#include "platform/kernel/Clock.h"

#include <ctime>

namespace ce {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kDays1601To1970 = 134'774;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day at its very end; January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // For 1 January 1970 the year is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 = 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil: day 0 gives doe 135080, yoe 369, doy 306 and mp 10, hence 1
// January, and the year goes from 1969 back up to 1970.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::int64_t HostLocalMs() {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone offset is the one in force now, daylight saving included. The constructor reads it
    // once, so a later change of the host's zone does not reach the device.
    const std::int64_t offsetMs = static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
    return sinceEpoch + offsetMs + kDays1601To1970 * kMsPerDay;
}

} // namespace

Clock::Clock(ClockMode mode) : m_mode(mode), m_boot(std::chrono::steady_clock::now()) {
    m_localOffsetMs = HostLocalMs();
}

std::uint64_t Clock::Ticks() const {
    if (m_mode == ClockMode::Manual)
        return m_manualTicks;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_boot).count());
}

std::int64_t Clock::LocalMs() const { return static_cast<std::int64_t>(Ticks()) + m_localOffsetMs; }

// At tick 5000, setting 1,000,000 stores an offset of 995,000; at tick 6000 LocalMs then returns
// 1,001,000.
void Clock::SetLocalMs(std::int64_t localMs) { m_localOffsetMs = localMs - static_cast<std::int64_t>(Ticks()); }

void Clock::SetTicks(std::uint64_t ticks) {
    if (m_mode == ClockMode::Manual && ticks > m_manualTicks)
        m_manualTicks = ticks;
}

std::chrono::steady_clock::time_point Clock::HostTimeOf(std::uint64_t ticks) const {
    return m_boot + std::chrono::milliseconds(ticks);
}

bool IsValidSystemTime(const SYSTEMTIME& st) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it indexes kDays. The weekday is not looked at.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1)
        return false;
    const unsigned days = kDays[st.wMonth - 1] + (st.wMonth == 2 && IsLeap(st.wYear) ? 1 : 0);
    return st.wDay <= days && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

std::int64_t SystemTimeToMs(const SYSTEMTIME& st) {
    const std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDays1601To1970;
    return days * kMsPerDay + ((st.wHour * 60 + st.wMinute) * 60 + st.wSecond) * 1000LL + st.wMilliseconds;
}

SYSTEMTIME MsToSystemTime(std::int64_t ms) {
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    // Division rounds towards zero, so a time before 1601 needs a borrow: -1 ms becomes day -1
    // with 86,399,999 ms left, the last millisecond of 31 December 1600.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    const Civil c = CivilFromDays(days - kDays1601To1970);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(c.year);
    st.wMonth = static_cast<WORD>(c.month);
    st.wDay = static_cast<WORD>(c.day);
    // 1 January 1601 was a Monday.
    st.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 1) % 7);
    st.wHour = static_cast<WORD>(rest / 3'600'000);
    st.wMinute = static_cast<WORD>(rest / 60'000 % 60);
    st.wSecond = static_cast<WORD>(rest / 1000 % 60);
    st.wMilliseconds = static_cast<WORD>(rest % 1000);
    return st;
}

} // namespace ce
