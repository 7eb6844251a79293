// The device clock and its calendar arithmetic.

#include "platform/kernel/Kernel.h"
#include "tests/common/DeviceFixture.h"

namespace {

// Runs a device whose manual clock starts half an hour before a new year, without booting the
// shell, and checks the calendar and the tick count as that clock is moved on. The device's clock
// is read inside a HostScope. The calendar test needs no device and converts dates to file times
// and back.
class ClockTest : public travona::testing::DeviceFixture {
protected:
    ce::SYSTEMTIME StartTime() const override {
        ce::SYSTEMTIME t;
        t.wYear = 2026;
        t.wMonth = 12;
        t.wDay = 31;
        t.wHour = 23;
        t.wMinute = 30;
        return t;
    }
    bool BootShell() const override { return false; }
};

TEST_F(ClockTest, OneDayAfterNewYearsEveIsTheFirstOfJanuaryWithItsWeekday) {
    Advance(24ull * 60 * 60 * 1000);
    ce::Device::HostScope scope(device());
    ce::SYSTEMTIME now;
    ce::GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2027);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wHour, 23);
    EXPECT_EQ(now.wMinute, 30);
    EXPECT_EQ(now.wDayOfWeek, 5); // 1 January 2027 is a Friday
}

TEST_F(ClockTest, TicksFollowTheManualClockAndSettingTheTimeLeavesThemAlone) {
    ce::Device::HostScope scope(device());
    const ce::DWORD before = ce::GetTickCount();
    Advance(1234);
    EXPECT_EQ(ce::GetTickCount() - before, 1234u);
    ce::SYSTEMTIME t{};
    t.wYear = 2009;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 12;
    // The weekday passed in is 0, yet 6 is read back, so it is worked out from the date.
    ASSERT_TRUE(ce::SetLocalTime(&t));
    EXPECT_EQ(ce::GetTickCount() - before, 1234u);
    ce::SYSTEMTIME now;
    ce::GetLocalTime(&now);
    EXPECT_EQ(now.wDayOfWeek, 6); // a Saturday
    EXPECT_EQ(now.wHour, 12);
}

TEST(CalendarTest, FileTimesRoundTripAcrossMonthAndLeapYearEnds) {
    // Weekdays count from Sunday as 0. The dates include the leap day of 2000, the first day that
    // file times count from, and the day after 28 February in 2100, which is no leap year.
    struct Case {
        ce::WORD year, month, day;
        ce::WORD weekday;
    } cases[] = {{2000, 2, 29, 2}, {1601, 1, 1, 1}, {2026, 12, 21, 1}, {2100, 3, 1, 1}, {2009, 3, 7, 6}};
    for (const auto& c : cases) {
        ce::SYSTEMTIME t{};
        t.wYear = c.year;
        t.wMonth = c.month;
        t.wDay = c.day;
        t.wHour = 13;
        t.wMinute = 5;
        ce::FILETIME ft;
        ASSERT_TRUE(ce::SystemTimeToFileTime(&t, &ft));
        ce::SYSTEMTIME back;
        ASSERT_TRUE(ce::FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.year);
        EXPECT_EQ(back.wMonth, c.month);
        EXPECT_EQ(back.wDay, c.day);
        EXPECT_EQ(back.wDayOfWeek, c.weekday) << c.year << "-" << c.month << "-" << c.day;
    }
    ce::SYSTEMTIME bad{};
    bad.wYear = 2001;
    bad.wMonth = 2;
    // 2001 has no 29 February, so the conversion must refuse it rather than roll over into March.
    bad.wDay = 29;
    ce::FILETIME ft;
    EXPECT_FALSE(ce::SystemTimeToFileTime(&bad, &ft));
}

} // namespace
