/*
 * Converts between a double that counts days and a SYSTEMTIME, in both directions. The whole part
 * counts days from 30 December 1899 and the fraction is the time of day. Table rows run both ways,
 * and single tests cover rounding, negative fractions and refused input.
 */
#include "platform/services/pim/VariantTime.h"

#include <gtest/gtest.h>

namespace {

using ce::SYSTEMTIME;

// Leaves the day of the week unset, so Known carries it separately. Nothing is checked here, which
// lets the refusal test build 30 February.
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    SYSTEMTIME st;
    st.wYear = static_cast<ce::WORD>(year);
    st.wMonth = static_cast<ce::WORD>(month);
    st.wDay = static_cast<ce::WORD>(day);
    st.wHour = static_cast<ce::WORD>(hour);
    st.wMinute = static_cast<ce::WORD>(minute);
    st.wSecond = static_cast<ce::WORD>(second);
    return st;
}

struct Known {
    double date;
    SYSTEMTIME time;
    int dayOfWeek;
};

class VariantTimeKnown : public testing::TestWithParam<Known> {};

TEST_P(VariantTimeKnown, ConvertsBothWays) {
    const Known& k = GetParam();
    SYSTEMTIME st;
    ASSERT_TRUE(ce::VariantTimeToSystemTime(k.date, &st));
    EXPECT_EQ(st.wYear, k.time.wYear);
    EXPECT_EQ(st.wMonth, k.time.wMonth);
    EXPECT_EQ(st.wDay, k.time.wDay);
    EXPECT_EQ(st.wHour, k.time.wHour);
    EXPECT_EQ(st.wMinute, k.time.wMinute);
    EXPECT_EQ(st.wSecond, k.time.wSecond);
    EXPECT_EQ(st.wDayOfWeek, k.dayOfWeek);
    double back = 0;
    ASSERT_TRUE(ce::SystemTimeToVariantTime(&k.time, &back));
    // A billionth of a day is under a tenth of a millisecond, so an error of one second would
    // fail.
    EXPECT_NEAR(back, k.date, 1e-9);
}

// For negative dates the fraction still counts forward: -1.25 is one day back, 29 December, plus a
// quarter day, 06:00. Weekdays count from Sunday as 0. The last two rows are the ends of the
// accepted range.
INSTANTIATE_TEST_SUITE_P(Table, VariantTimeKnown,
                         testing::Values(Known{0.0, At(1899, 12, 30), 6}, Known{2.5, At(1900, 1, 1, 12), 1},
                                         Known{-1.25, At(1899, 12, 29, 6), 5},
                                         Known{-2.75, At(1899, 12, 28, 18), 4},
                                         Known{39879.586805555555, At(2009, 3, 7, 14, 5), 6},
                                         Known{39880.020833333336, At(2009, 3, 8, 0, 30), 0},
                                         Known{-657434.0, At(100, 1, 1), 5},
                                         Known{2958465.999988426, At(9999, 12, 31, 23, 59, 59), 5}));

TEST(VariantTime, RoundsToTheNearestSecondAcrossMidnight) {
    SYSTEMTIME st;
    // Rounding 59.6 seconds up gives 60, which has to carry through minutes and hours into the
    // next day.
    ASSERT_TRUE(ce::VariantTimeToSystemTime(1.0 - 0.4 / 86400.0, &st)); // 23:59:59.6 on 30 Dec 1899
    EXPECT_EQ(st.wDay, 31);
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(st.wSecond, 0);
}

TEST(VariantTime, ANegativeFractionOfTheEpochDayCountsForward) {
    SYSTEMTIME st;
    // The whole part is zero, so the day stays the 30th and 0.75 of a day gives 18:00.
    ASSERT_TRUE(ce::VariantTimeToSystemTime(-0.75, &st));
    EXPECT_EQ(st.wDay, 30);
    EXPECT_EQ(st.wHour, 18);
}

TEST(VariantTime, RefusesWhatIsNoDate) {
    SYSTEMTIME st;
    EXPECT_FALSE(ce::VariantTimeToSystemTime(-657435.0, &st));
    EXPECT_FALSE(ce::VariantTimeToSystemTime(2958466.0, &st));
    // NaN compares false with everything, so a check that only asks whether a value is too small
    // or too large would let it pass.
    EXPECT_FALSE(ce::VariantTimeToSystemTime(std::numeric_limits<double>::quiet_NaN(), &st));
    double date = 0;
    SYSTEMTIME february30 = At(2009, 2, 30);
    SYSTEMTIME hour24 = At(2009, 2, 3, 24);
    SYSTEMTIME year99 = At(99, 12, 31);
    EXPECT_FALSE(ce::SystemTimeToVariantTime(&february30, &date));
    EXPECT_FALSE(ce::SystemTimeToVariantTime(&hour24, &date));
    EXPECT_FALSE(ce::SystemTimeToVariantTime(&year99, &date));
}

} // namespace
