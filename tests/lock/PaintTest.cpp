// The lock screen's picture, checked by pixels of the test skin: the background's drawn size, the
// battery's bars and text, the signal bars, the clock digits with AM/PM, the date and the counters,
// and the landscape pictures after a rotation.

#include "tests/lock/LockFixture.h"

#include "lock/LockMessages.h"

#include "platform/gdi/Gdi.h"

namespace lockveil::testing {
namespace {

constexpr ce::COLORREF kWhite = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kBlack = ce::RGB(0, 0, 0);
constexpr ce::COLORREF kAmPmColour = ce::RGB(0xA5, 0xDF, 0x5A);
// The pictures are compared for exact equality, so these flags have to match the ones the lock
// screen draws with; another alignment would shift the glyphs and fail the test.
constexpr ce::UINT kTopLeft = ce::DT_LEFT | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;
constexpr ce::UINT kCentred = ce::DT_CENTER | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;

// Shared helpers for reading the picture back: bars and digits are recognised by colour at one
// inner pixel, while texts are compared with a rendering of the expected string.
class LockPaint : public LockFixture {
protected:
    // Bar k (1 for the rightmost) of the battery: a pixel inside it.
    static ce::POINT BatteryBar(int k) {
        // Bars are 6 pixels wide with a gap of 1, counted from the right edge at 220. Bar 1 starts
        // at 220 - 7 = 213 and is read at x 215; bar 5 starts at 185 and is read at 187.
        return ce::POINT{skin::kBattery.right - k * (skin::kBatteryBarWidth + 1) + 2, skin::kBattery.top + 5};
    }
    // Counts the lit bars in a single shot of the screen. A bar that is not lit must show the
    // frame's colour, so a wrong picture in its place fails here with the number of the bar.
    int BatteryBars() {
        const ce::Surface screen = Shot();
        int bars = 0;
        for (int k = 1; k <= 5; ++k) {
            const ce::POINT p = BatteryBar(k);
            if (screen.pixel(p.x, p.y) == skin::kBatteryBar)
                ++bars;
            else
                EXPECT_EQ(screen.pixel(p.x, p.y), skin::kBatteryFrame) << "bar " << k;
        }
        return bars;
    }
    ce::Surface ExpectedText(const std::u16string& text, const ce::RECT& box, ce::COLORREF ground, int height,
                             int weight, ce::BYTE quality, ce::UINT format, ce::COLORREF colour = kWhite) {
        // Width and height leave out the box's right column and bottom row, just as Region does,
        // so both surfaces have the same size: the battery text gives 35 by 13.
        return RenderText(text, box.right - box.left, box.bottom - box.top, ground, height, weight, quality,
                          format, colour);
    }
    ce::Surface CounterText(const std::u16string& text, const ce::RECT& box) {
        return ExpectedText(text, box, skin::kBackground, -10, ce::FW_BOLD, ce::DEFAULT_QUALITY, kTopLeft);
    }
    // The digit whose colour fills the middle of a clock element, or -1.
    int DigitAt(const ce::RECT& element) {
        // The middle of the first hour digit, for example, is (20, 75). Each digit has its own
        // green value, from 10 for 0 up to 190 for 9, so one pixel tells them apart.
        const ce::COLORREF c = Pixel((element.left + element.right) / 2, (element.top + element.bottom) / 2);
        for (int d = 0; d <= 9; ++d)
            if (c == skin::Digit(d))
                return d;
        // No expected digit is -1, so a clock element without a digit picture fails the
        // comparison.
        return -1;
    }
};

TEST_F(LockPaint, BackgroundGivenAsTheScreenSizeLeavesTheLastColumnAndRowBlack) {
    StartLocked();
    const ce::Surface screen = Shot();
    EXPECT_EQ(screen.pixel(0, 0), skin::kBackground);
    EXPECT_EQ(screen.pixel(238, 200), skin::kBackground);
    // A width of 240 in the layout paints columns 0 to 238, and a height of 320 paints rows 0 to
    // 318.
    EXPECT_EQ(screen.pixel(239, 200), kBlack);
    EXPECT_EQ(screen.pixel(120, 318), skin::kBackground);
    EXPECT_EQ(screen.pixel(120, 319), kBlack);
    // The separator is drawn one pixel short the same way, in both of its places.
    EXPECT_EQ(screen.pixel(238, skin::kFirstLine.top), skin::kSeparator);
    // The line covers rows 100 to 102; row 103 already belongs to the background.
    EXPECT_EQ(screen.pixel(238, skin::kFirstLine.bottom - 1), skin::kSeparator);
    EXPECT_EQ(screen.pixel(238, skin::kFirstLine.bottom), skin::kBackground);
    EXPECT_EQ(screen.pixel(100, 171), skin::kSeparator);
}

TEST_F(LockPaint, BlackWhereverTheBackgroundPictureDoesNotReach) {
    // Moved down and right, and larger than the picture, which keeps to its own 240 by 320 pixels.
    std::string layout = PortraitLayout();
    // The 20 is the length of the text searched for. Should the portrait layout lose that line,
    // find returns npos and replace throws, so the test cannot pass on an unchanged layout.
    layout.replace(layout.find("BACKGRND=0,0,240,320"), 20, "BACKGRND=20,30,400,500");
    WriteLayout(u"240x320.inf", layout);
    StartLocked();
    const ce::Surface screen = Shot();
    // These two points lie left of x 20 and above y 30, where the moved picture has not begun. The
    // next two are its first pixel and the screen's last one, which 240 by 320 pixels from (20,
    // 30) still reach.
    EXPECT_EQ(screen.pixel(10, 200), kBlack);
    EXPECT_EQ(screen.pixel(200, 10), kBlack);
    EXPECT_EQ(screen.pixel(20, 30), skin::kBackground);
    EXPECT_EQ(screen.pixel(239, 319), skin::kBackground);
}

TEST_F(LockPaint, WithoutABackgroundTheScreenIsBlack) {
    std::string layout = PortraitLayout();
    // One character more than the entry itself, so its line break goes too and no empty line stays
    // behind.
    layout.erase(layout.find("BACKGRND=0,0,240,320\n"), 21);
    WriteLayout(u"240x320.inf", layout);
    StartLocked();
    const ce::Surface screen = Shot();
    EXPECT_EQ(screen.pixel(120, 200), kBlack);
    EXPECT_EQ(screen.pixel(238, 318), kBlack);
    // The other elements do not depend on the background: the separator is still painted, straight
    // onto black.
    EXPECT_EQ(screen.pixel(100, skin::kFirstLine.top), skin::kSeparator);
}

struct BatteryCase {
    int percent;
    int bars;
};

class LockBattery : public LockPaint, public ::testing::WithParamInterface<BatteryCase> {};

// The text is expected on black rather than on the background's colour, so its box is filled
// before the number is drawn.
TEST_P(LockBattery, LevelThresholdsAndText) {
    StartLocked();
    Console("battery " + std::to_string(GetParam().percent));
    Idle();
    EXPECT_EQ(BatteryBars(), GetParam().bars);
    const std::string text = std::to_string(GetParam().percent) + "%";
    EXPECT_EQ(Region(skin::kBatteryText),
              ExpectedText(std::u16string(text.begin(), text.end()), skin::kBatteryText, kBlack, -10,
                           ce::FW_NORMAL, ce::DEFAULT_QUALITY, kTopLeft));
}

// A new bar begins one above each multiple of 20, which is the percentage divided by 20 and
// rounded up: 80 gives 4, 81 gives 4.05 and so 5. Zero is the one level here without a bar.
INSTANTIATE_TEST_SUITE_P(Thresholds, LockBattery,
                         ::testing::Values(BatteryCase{81, 5}, BatteryCase{80, 4}, BatteryCase{61, 4},
                                           BatteryCase{60, 3}, BatteryCase{21, 2}, BatteryCase{1, 1},
                                           BatteryCase{0, 0}, BatteryCase{100, 5}));

// No battery command is sent here, so this is the state at start: no bars, but the text is still
// drawn, as 0%.
TEST_F(LockPaint, BatteryShowsNoneUntilThePowerManagerReports) {
    StartLocked();
    EXPECT_EQ(BatteryBars(), 0);
    EXPECT_EQ(Region(skin::kBatteryText), ExpectedText(u"0%", skin::kBatteryText, kBlack, -10, ce::FW_NORMAL,
                                                       ce::DEFAULT_QUALITY, kTopLeft));
}

TEST_F(LockPaint, SignalBarsFollowTheRawStrength) {
    StartLocked();
    // The strengths fall from case to case within one run, so bars lit by the case before must be
    // painted away. They follow the battery's steps: 41 / 20 rounds up to 3 bars.
    for (const auto& [raw, bars] : {std::pair{81, 5}, std::pair{41, 3}, std::pair{20, 1}, std::pair{0, 0}}) {
        Console("signal " + std::to_string(raw));
        Idle();
        const ce::Surface screen = Shot();
        EXPECT_EQ(screen.pixel(6, 35), skin::kSignalIcon);
        // Bars stand 6 pixels apart from x 16 and are read at 17, 23, 29, 35 and 41. Comparing
        // with k <= bars also proves that they fill from the left without a gap.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(screen.pixel(16 + 6 * (k - 1) + 1, 35) == skin::kSignalBar, k <= bars)
                << "raw " << raw << " bar " << k;
    }
}

struct ClockCase {
    const char* time;
    int digits[4];
    const char16_t* am_pm;
};

class LockClock : public LockPaint, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(LockClock, TwelveHourDigitsAndAmPm) {
    StartLocked();
    Console(std::string("clock 2009-03-07T") + GetParam().time);
    Step(700); // the clock timer sees the new minute
    EXPECT_EQ(DigitAt(skin::kHour1), GetParam().digits[0]);
    EXPECT_EQ(DigitAt(skin::kHour2), GetParam().digits[1]);
    EXPECT_EQ(DigitAt(skin::kMinute1), GetParam().digits[2]);
    EXPECT_EQ(DigitAt(skin::kMinute2), GetParam().digits[3]);
    // The box for AM or PM is 24 by 20 pixels and starts 5 to the right of the last digit, which
    // gives 111, 60, 135, 80.
    const ce::RECT box{skin::kMinute2.right + 5, skin::kMinute2.top, skin::kMinute2.right + 5 + 24,
                       skin::kMinute2.top + 20};
    EXPECT_EQ(Region(box), ExpectedText(GetParam().am_pm, box, skin::kBackground, -15, ce::FW_NORMAL,
                                        ce::CLEARTYPE_QUALITY, kTopLeft, kAmPmColour));
}

// Both hour 0 and hour 12 read 12 and differ only in AM and PM. Hours below ten keep a leading
// zero: 13:05 shows 01 05.
INSTANTIATE_TEST_SUITE_P(Hours, LockClock,
                         ::testing::Values(ClockCase{"00:07:00", {1, 2, 0, 7}, u"AM"},
                                           ClockCase{"11:59:00", {1, 1, 5, 9}, u"AM"},
                                           ClockCase{"12:00:00", {1, 2, 0, 0}, u"PM"},
                                           ClockCase{"13:05:00", {0, 1, 0, 5}, u"PM"},
                                           ClockCase{"09:05:00", {0, 9, 0, 5}, u"AM"}));

TEST_F(LockPaint, DateReadsWeekdayMonthAndDay) {
    StartLocked(); // 7 March 2009, a Saturday
    EXPECT_EQ(Region(skin::kDay), ExpectedText(u"Saturday March 7", skin::kDay, skin::kBackground, -15,
                                               ce::FW_NORMAL, ce::CLEARTYPE_QUALITY, kCentred));
}

TEST_F(LockPaint, TheDateFollowsTheDayAcrossMidnightAndWhenTheClockIsSet) {
    StartLocked();
    Console("clock 2009-03-07T23:59:50");
    Step(700);
    // 23:59:50 plus 0.7 s and 11 s is 00:00:01.7 on the 8th, so the day changes while the clock
    // simply runs.
    Step(11000); // past midnight
    EXPECT_EQ(Region(skin::kDay), ExpectedText(u"Sunday March 8", skin::kDay, skin::kBackground, -15,
                                               ce::FW_NORMAL, ce::CLEARTYPE_QUALITY, kCentred));
    // Here the date jumps over the 9th by setting the clock, without midnight passing in between.
    Console("clock 2009-03-10T00:00:05");
    Step(700);
    EXPECT_EQ(Region(skin::kDay), ExpectedText(u"Tuesday March 10", skin::kDay, skin::kBackground, -15,
                                               ce::FW_NORMAL, ce::CLEARTYPE_QUALITY, kCentred));
}

// Any number a layout file can hold: the screen is painted (here black, as every element lies far
// off it) and the sanitizers find no overflow on the way.
TEST_F(LockPaint, ExtremeLayoutNumbersArePaintedWithoutOverflow) {
    std::string layout;
    for (const char* key : {"BATTERYLIFEPERCENT", "BATTERYLIFEPERCENTTEXT", "PHONESIFNALICON",
                            "PHONESIGNALSTRENGTH1", "PHONESIGNALSTRENGTH5", "BACKGRND", "NUMBERHOUR1",
                            "NUMBERMINUTE2", "DAY", "NEWEMAILTEXT", "SLIDEBAR"})
        layout += std::string(key) + "=2147483647,2147483647,2147483647,2147483647\n";
    // Left plus width is -1 here, so the line ends just left of the screen however wide it is. The
    // second line has a negative size as well, and its sum falls below the 32-bit range.
    layout += "FIRSTLINE=-2147483648,-2147483648,2147483647,2147483647\n";
    layout += "SECONDLINE=-2147483648,-2147483648,-2147483648,-2147483648\n";
    WriteLayout(u"240x320.inf", layout);
    StartLocked();
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(Pixel(120, 200), kBlack);
}

TEST_F(LockPaint, CountsOfZeroStillDrawTheirNumber) {
    StartLocked();
    EXPECT_EQ(Region(skin::kEmailText), CounterText(u"0", skin::kEmailText));
    EXPECT_EQ(Region(skin::kSmsText), CounterText(u"0", skin::kSmsText));
    EXPECT_EQ(Region(skin::kMissedText), CounterText(u"0", skin::kMissedText));
    // A check on the comparison itself: if the text were missing from both pictures, the equal
    // cases above would pass for nothing, and this one would fail.
    EXPECT_NE(Region(skin::kMissedText), CounterText(u"8", skin::kMissedText));
}

TEST_F(LockPaint, MissingEmailCountReadsZeroBesideMissedCalls) {
    // The missed calls are set before the start, so the program has to read this count while
    // coming up and not from a change.
    Console("missed 5");
    StartLocked();
    EXPECT_EQ(Region(skin::kEmailText), CounterText(u"0", skin::kEmailText));
    EXPECT_EQ(Region(skin::kMissedText), CounterText(u"5", skin::kMissedText));
    Console("sms 12");
    // The change shows the message panel over the counters first; they are back when it goes.
    Step(lockveil::TIMER_MSGPANEL_PERIOD);
    EXPECT_EQ(Region(skin::kSmsText), CounterText(u"12", skin::kSmsText));
}

TEST_F(LockPaint, RotationRepaintsWithTheLandscapeLayoutAndPictures) {
    StartLocked();
    Console("rotate 320x240");
    Idle();
    const ce::Surface screen = Shot();
    // Stops the test if the screen did not turn, since the points read below lie beyond a width of
    // 240.
    ASSERT_EQ(screen.width(), 320);
    EXPECT_EQ(screen.pixel(300, 120), skin::kLandscapeBackground);
    EXPECT_EQ(screen.pixel(318, skin::kLandscapeFirstLine.top), skin::kLandscapeSeparator);
    EXPECT_EQ(screen.pixel(319, 120), kBlack);
    EXPECT_EQ(screen.pixel(100, skin::kFirstLine.top), skin::kLandscapeBackground)
        << "the portrait line is gone";
    // Turning back must bring the portrait layout and its pictures again, not keep the landscape
    // ones.
    Console("rotate 240x320");
    Idle();
    EXPECT_EQ(Pixel(100, skin::kFirstLine.top), skin::kSeparator);
    EXPECT_EQ(Pixel(200, 200), skin::kBackground);
}

} // namespace
} // namespace lockveil::testing
