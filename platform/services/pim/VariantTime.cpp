/*
 * Converts between calendar times and day-count dates using whole days from a fixed epoch plus a
 * fraction of a day. Both directions check their input first and write the output only on success,
 * so a refused call leaves the caller's value as it was.
 */
#include "platform/services/pim/VariantTime.h"

#include <chrono>
#include <cmath>

namespace ce {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
constexpr std::chrono::sys_days kEpoch = std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

std::chrono::sys_days Bound(int year, unsigned month, unsigned day) {
    return std::chrono::sys_days{std::chrono::year{year} / month / day};
}

} // namespace

int SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date) {
    if (!time || !date)
        return FALSE;
    using namespace std::chrono;
    year_month_day ymd{year{time->wYear}, month{time->wMonth}, day{time->wDay}};
    // The date must be known to be valid before it becomes a day count; 30 February stops here.
    if (time->wYear < kFirstYear || time->wYear > kLastYear || !ymd.ok() || time->wHour > 23 ||
        time->wMinute > 59 || time->wSecond > 59)
        return FALSE;
    // For 28 December 1899, 18:00, days is -2 and fraction 0.75, which gives -2.75.
    double days = static_cast<double>((sys_days{ymd} - kEpoch).count());
    double fraction = (time->wHour * 3600.0 + time->wMinute * 60.0 + time->wSecond) / kSecondsPerDay;
    // Before the epoch the fraction still counts forward from midnight, so it moves away from zero.
    *date = days < 0 ? days - fraction : days + fraction;
    return TRUE;
}

int VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
    // NaN would pass both range comparisons below, so it has to be caught here.
    if (!time || !std::isfinite(date))
        return FALSE;
    using namespace std::chrono;
    const double first = static_cast<double>((Bound(kFirstYear, 1, 1) - kEpoch).count());
    const double last = static_cast<double>((Bound(kLastYear, 12, 31) - kEpoch).count()) + 1.0;
    // The first day reaches down to just above first - 1, because its time of day moves the value
    // away from zero.
    if (date <= first - 1.0 || date >= last)
        return FALSE;
    double whole = std::trunc(date);
    // The sign is dropped, so -0.25 and 0.25 both mean 06:00 on the epoch day.
    double fraction = std::fabs(date - whole);
    auto seconds = static_cast<long long>(std::llround(fraction * kSecondsPerDay));
    auto dayNumber = static_cast<long long>(whole);
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at
    // 00:00:00.
    if (seconds >= static_cast<long long>(kSecondsPerDay)) {
        seconds -= static_cast<long long>(kSecondsPerDay);
        dayNumber += 1; // the fraction counts forward on both sides of the epoch
    }
    sys_days dayPoint = kEpoch + days{dayNumber};
    year_month_day ymd{dayPoint};
    // Checked again because that carry can push the last moment of 9999 into the next year.
    if (static_cast<int>(ymd.year()) < kFirstYear || static_cast<int>(ymd.year()) > kLastYear)
        return FALSE;
    weekday wd{dayPoint};
    time->wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
    time->wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    time->wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    time->wDayOfWeek = static_cast<WORD>(wd.c_encoding());
    time->wHour = static_cast<WORD>(seconds / 3600);
    time->wMinute = static_cast<WORD>(seconds / 60 % 60);
    time->wSecond = static_cast<WORD>(seconds % 60);
    time->wMilliseconds = 0;
    return TRUE;
}

} // namespace ce
