/*
 * Checks the scheduler's arithmetic without a device: the interval for a stored index, the start
 * time that follows from the clock and an interval, and the joining of folder and file name. The
 * functions take plain values and return plain values, so each case stands alone and needs no set
 * order.
 */
#include "scheduler/UpdateInterval.h"
#include "scheduler/SchedulerSettings.h"

#include <gtest/gtest.h>

namespace {

using chimecart::StartTimeAfter;
using chimecart::UpdateInterval;

// Does not set the weekday, which is why the cases below state the expected one separately.
ce::SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    ce::SYSTEMTIME t;
    t.wYear = static_cast<ce::WORD>(year);
    t.wMonth = static_cast<ce::WORD>(month);
    t.wDay = static_cast<ce::WORD>(day);
    t.wHour = static_cast<ce::WORD>(hour);
    t.wMinute = static_cast<ce::WORD>(minute);
    t.wSecond = static_cast<ce::WORD>(second);
    t.wMilliseconds = static_cast<ce::WORD>(ms);
    return t;
}

TEST(UpdateInterval, EachIndexHasItsInterval) {
    // The steps are not even: index 3 is 50 minutes. Indexes past 8 give the same 600 seconds as
    // index 0, tried with 9 and with the largest 32-bit value.
    const std::pair<std::uint32_t, std::int64_t> cases[] = {
        {0, 600},   {1, 1200},  {2, 1800},  {3, 3000}, {4, 3600},          {5, 7200},
        {6, 21600}, {7, 43200}, {8, 86400}, {9, 600},  {4294967295u, 600},
    };
    for (const auto& [index, seconds] : cases)
        EXPECT_EQ(UpdateInterval::OfIndex(index).seconds(), seconds) << index;
}

TEST(UpdateInterval, TheStartTimeFollowsTheCalendar) {
    struct Case {
        ce::SYSTEMTIME now;
        std::uint32_t index;
        ce::SYSTEMTIME start;
        ce::WORD weekday;
    };
    // Weekdays count from Sunday as 0. Ten minutes after 23:55 on 28 February is 1 March in 2009
    // but 29 February in the leap year 2008.
    const Case cases[] = {
        {At(2008, 12, 31, 23, 30), 8, At(2009, 1, 1, 23, 30), 4},
        {At(2009, 2, 28, 23, 55, 12, 999), 0, At(2009, 3, 1, 0, 5, 12), 0},
        {At(2008, 2, 28, 23, 55), 0, At(2008, 2, 29, 0, 5), 5},
        {At(2009, 4, 30, 22, 30), 5, At(2009, 5, 1, 0, 30), 5},
    };
    for (const Case& c : cases) {
        const ce::SYSTEMTIME start = StartTimeAfter(c.now, UpdateInterval::OfIndex(c.index));
        EXPECT_EQ(start.wYear, c.start.wYear);
        EXPECT_EQ(start.wMonth, c.start.wMonth);
        EXPECT_EQ(start.wDay, c.start.wDay);
        EXPECT_EQ(start.wHour, c.start.wHour);
        EXPECT_EQ(start.wMinute, c.start.wMinute);
        EXPECT_EQ(start.wSecond, c.start.wSecond);
        // Milliseconds are dropped, not rounded: 23:55:12.999 gives 00:05:12.
        EXPECT_EQ(start.wMilliseconds, 0);
        EXPECT_EQ(start.wDayOfWeek, c.weekday);
    }
}

TEST(ProgramPath, ATrailingBackslashMakesNoDifference) {
    EXPECT_EQ(chimecart::ProgramPath(u"\\Program Files\\Travona", u"Skyfetch.exe"),
              u"\\Program Files\\Travona\\Skyfetch.exe");
    EXPECT_EQ(chimecart::ProgramPath(u"\\Program Files\\Travona\\", u"Skyfetch.exe"),
              u"\\Program Files\\Travona\\Skyfetch.exe");
    // An empty folder stands for the root, so the result still begins with a backslash.
    EXPECT_EQ(chimecart::ProgramPath(u"", u"Chimecart.exe"), u"\\Chimecart.exe");
}

} // namespace
