// The next appointment and the weather line below the clock: which appointment is the next, how its
// start reads, when a subject is shortened to fit the screen, a calendar far longer than 255 items,
// and the weather icon and temperatures from the Today item's values.

#include "tests/lock/PanelFixture.h"

#include "lock/NextAppointment.h"
#include "lock/WeatherLine.h"
#include "shared/LockContract.h"
#include "shared/WeatherContract.h"
#include "support/MaskBlend.h"

#include "platform/gdi/Gdi.h"
#include "platform/registry/RegistryApi.h"

namespace lockveil::testing {
namespace {

using namespace panels;

// Puts appointments and weather values on a test device, locks it and compares regions of the
// screen with the same text drawn by the test itself. The console commands supply the data;
// StartLocked or a later LSM_SHOW makes the lock screen read it. While the screen stays locked,
// weather values and settings must show after Idle alone, but calendar changes need the clock to
// move on. Two plain tests check the text formatting without a device. The drawing flags and fonts
// here must match those of the lock screen, or equal text would give different pixels.
constexpr ce::UINT kTopLeftText = ce::DT_LEFT | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;
constexpr ce::UINT kCentredText = ce::DT_CENTER | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;
constexpr int kScreenWidth = 240;

class AppointmentLine : public PanelFixture {
protected:
    // Draws the text as the lock screen should, in bold; the start time below uses the same size
    // in normal weight. An empty text gives the bare background, which is how the tests check that
    // nothing is shown.
    ce::Surface Subject(const std::u16string& text) {
        return ExpectedText(text, kAppointmentTextBox, skin::kBackground, -kAppointmentFont, ce::FW_BOLD,
                            kTopLeftText);
    }
    ce::Surface Start(const std::u16string& text) {
        return ExpectedText(text, kAppointmentTimeBox, skin::kBackground, -kAppointmentFont, ce::FW_NORMAL,
                            kTopLeftText);
    }
    // The width of `text` in the appointment's font of that weight.
    int Width(const std::u16string& text, int weight) {
        ce::Device::HostScope scope(device());
        // Measuring needs a device context but draws nothing, so a surface of one pixel is enough.
        auto surface = std::make_shared<ce::Surface>(1, 1);
        const ce::HDC dc = ce::CreateSurfaceDC(surface, ce::POINT{0, 0}, ce::RECT{0, 0, 1, 1});
        ce::LOGFONT lf;
        // A negative height asks GDI for the character height without the extra leading. Size,
        // weight and face must be those of the drawn line, or the widths found here say nothing
        // about it.
        lf.lfHeight = -kAppointmentFont;
        lf.lfWeight = weight;
        lf.lfPitchAndFamily = ce::FF_SWISS;
        const std::u16string face = u"Tahoma";
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        const ce::HFONT font = ce::CreateFontIndirect(&lf);
        const ce::HGDIOBJ previous = ce::SelectObject(dc, font);
        ce::SIZE extent{};
        ce::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        // The old font goes back in before the delete, because a font must not be deleted while it
        // is selected.
        ce::SelectObject(dc, previous);
        ce::DeleteObject(font);
        ce::ReleaseSurfaceDC(dc);
        return extent.cx;
    }
    // A subject of wide and narrow letters exactly `width` pixels wide in the bold font.
    std::optional<std::u16string> SubjectOfWidth(int width) {
        // Tries each number of W with a growing number of one narrow letter. If W were 11 pixels
        // wide and i 3, a width of 240 would first be met by 12 W and 36 i: 132 + 108. Several
        // narrow letters are tried because one alone may never hit the exact width.
        for (const char16_t narrow : {u'i', u'l', u'.', u'r', u't'})
            for (int wide = 0; wide < 40; ++wide)
                for (int thin = 0; thin < 40; ++thin) {
                    const std::u16string text = std::u16string(static_cast<std::size_t>(wide), u'W') +
                                                std::u16string(static_cast<std::size_t>(thin), narrow);
                    const int w = Width(text, ce::FW_BOLD);
                    if (w == width)
                        return text;
                    // More letters only make the text wider, so this number of W cannot fit any
                    // more and the next one is tried.
                    if (w > width)
                        break;
                }
        // No mixture fits; the callers stop their test on this rather than go on with a wrong
        // width.
        return std::nullopt;
    }
};

TEST_F(AppointmentLine, TheFirstFutureItemInCollectionOrderIsShownEvenWhenALaterOneComesSooner) {
    // The first item is over and is passed by. The second is the first one still to come, so it
    // wins although the third, on 8 March, is six days sooner: the order of entry decides, not the
    // date.
    Console("appointment 2009-03-01T09:00:00 \"Last week\"");
    Console("appointment 2009-03-14T09:00:00 \"Next week\"");
    Console("appointment 2009-03-08T00:30:00 Tomorrow");
    StartLocked();
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u"Next week"));
    EXPECT_EQ(Region(kAppointmentTimeBox), Start(u"3/14/2009 - 9:00 AM"));
    EXPECT_EQ(Region(kDotLineBox),
              ExpectedText(std::u16string(kDottedRuleLength, u'.'), kDotLineBox, skin::kBackground,
                           -kAppointmentFont, ce::FW_NORMAL, kTopLeftText));
}

TEST_F(AppointmentLine, WithoutAFutureItemTheLineSaysSo) {
    Console("appointment 2009-03-07T09:59:00 \"An hour ago\"");
    StartLocked();
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u"No Coming Appointment"));
    // With no appointment there is no start either, so the time box stays empty while the subject
    // box carries the notice.
    EXPECT_EQ(Region(kAppointmentTimeBox), Start(u""));
}

TEST_F(AppointmentLine, EveryLockDownLooksForTheNextAppointmentAgain) {
    StartLocked();
    Unlock();
    // Added after the first lock down has already looked, so it can appear only if the next one
    // looks again.
    Console("appointment 2009-03-08T00:30:00 Tomorrow");
    Send(travona::LSM_SHOW);
    Step();
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u"Tomorrow"));
    EXPECT_EQ(Region(kAppointmentTimeBox), Start(u"3/8/2009 - 0:30 AM"));
}

TEST_F(AppointmentLine, WhileLockedTheLineFollowsTheCalendarAndTheSettingWithinAMinute) {
    StartLocked();
    Console("appointment 2009-03-07T10:30:00 Standup");
    // 61 seconds cross a minute boundary wherever in the minute the clock stood.
    Step(61000); // the calendar tells no one; the clock timer's first look in the next minute looks again
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u"Standup"));
    EXPECT_EQ(Region(kAppointmentTimeBox), Start(u"3/7/2009 - 10:30 AM"));
    // Begun, it is no longer the next one.
    Step(31 * 60000);
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u"No Coming Appointment"));

    // The setting shows at once, both ways.
    SetRegDword(ce::HKEY_CURRENT_USER, travona::kLockveilKey, travona::kShowNearestAppointmentValue, 0);
    // The clock is not moved here, so the change has to arrive by itself and not with the minute's
    // look.
    Idle();
    // Switched off, the line is empty, which differs from the notice that no appointment is
    // coming.
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u""));
    SetRegDword(ce::HKEY_CURRENT_USER, travona::kLockveilKey, travona::kShowNearestAppointmentValue, 1);
    Idle();
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u"No Coming Appointment"));
}

TEST_F(AppointmentLine, ACalendarOfMoreThan255ItemsIsReadToItsEnd) {
    // All 300 items lie in 2008 and are over, so the search must pass every one to reach the
    // 301st. A count held in one byte would never get that far.
    for (int day = 0; day < 300; ++day)
        Console("appointment 2008-" + std::string(day < 150 ? "01" : "02") + "-01T09:00:00 Old" +
                std::to_string(day));
    Console("appointment 2009-03-09T12:15:00 \"Item 301\"");
    StartLocked();
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(u"Item 301"));
    EXPECT_EQ(Region(kAppointmentTimeBox), Start(u"3/9/2009 - 12:15 PM"));
}

TEST_F(AppointmentLine, ASubjectAsWideAsTheScreenIsShortened) {
    const auto exact = SubjectOfWidth(kScreenWidth);
    ASSERT_TRUE(exact) << "no test subject of that width";
    // The cut goes by how many O fit across the screen, not by the subject's own letters. If O
    // were 10 pixels wide, n would be 24 and the line would show 21 letters and three dots.
    const int n = kScreenWidth / Width(u"O", ce::FW_BOLD);
    // Keeps n - 3 above zero; a negative length would turn into a huge one in the cast below.
    ASSERT_GT(n, 3);
    Console("appointment 2009-03-08T09:00:00 " + std::string(exact->begin(), exact->end()));
    StartLocked();
    EXPECT_EQ(Region(kAppointmentTextBox),
              Subject(exact->substr(0, static_cast<std::size_t>(n - 3)) + u"..."));
}

TEST_F(AppointmentLine, OnePixelNarrowerThanTheScreenIsDrawnWhole) {
    // At 239 pixels the subject stays whole and at 240 it is cut, so the two tests together fix
    // the limit.
    const auto narrower = SubjectOfWidth(kScreenWidth - 1);
    ASSERT_TRUE(narrower) << "no test subject of that width";
    Console("appointment 2009-03-08T09:00:00 " + std::string(narrower->begin(), narrower->end()));
    StartLocked();
    EXPECT_EQ(Region(kAppointmentTextBox), Subject(*narrower));
}

TEST(AppointmentStart, ReadsAsTheCalendarWritesIt) {
    struct Case {
        ce::WORD hour;
        ce::WORD minute;
        std::u16string_view text;
    };
    // Only hours above 12 lose 12, so 14:05 reads 2:05 PM while noon stays 12 and half past
    // midnight reads 0:30 AM. Minutes are filled up to two digits; hour, month and day are not.
    for (const Case& c : {Case{12, 15, u"3/7/2009 - 12:15 PM"}, Case{0, 30, u"3/7/2009 - 0:30 AM"},
                          Case{14, 5, u"3/7/2009 - 2:05 PM"}, Case{9, 7, u"3/7/2009 - 9:07 AM"},
                          Case{23, 59, u"3/7/2009 - 11:59 PM"}, Case{12, 0, u"3/7/2009 - 12:00 PM"},
                          Case{11, 10, u"3/7/2009 - 11:10 AM"}}) {
        ce::SYSTEMTIME start;
        start.wYear = 2009;
        start.wMonth = 3;
        start.wDay = 7;
        start.wHour = c.hour;
        start.wMinute = c.minute;
        EXPECT_EQ(FormatAppointmentStart(start), c.text);
    }
}

class WeatherLineTest : public PanelFixture {
protected:
    ce::Surface Temperatures(const std::u16string& text) {
        return ExpectedText(text, kWeatherTextBox, skin::kBackground, -kWeatherFont, ce::FW_BOLD,
                            kCentredText);
    }
    // One point a little inside the icon's corner stands for the whole icon; it shows the
    // background when none is drawn.
    ce::COLORREF IconPixel() { return Pixel(kWeatherIconBox.left + 5, kWeatherIconBox.top + 5); }
};

TEST_F(WeatherLineTest, ADayWithAForecastShowsItsIconAndTemperatures) {
    // The command takes the icon number and then the two temperatures, which the line shows in the
    // same order: -3 and 2 become -3/2.
    Console("weather 2 -3 2");
    StartLocked();
    EXPECT_EQ(IconPixel(), kWeatherIcon2);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u"-3/2"));
}

TEST_F(WeatherLineTest, IconZeroIsDrawnButWithoutTemperatures) {
    // Temperatures are given here too, so the empty text comes from the icon number and not from
    // missing values.
    Console("weather 0 5 9");
    StartLocked();
    EXPECT_EQ(IconPixel(), kWeatherIcon0);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u""));
}

TEST_F(WeatherLineTest, AnIconThePackLacksLeavesOnlyTheTemperatures) {
    Console("weather 7 18 27");
    StartLocked();
    // Icon 7 has no picture, but its number is above zero, so the temperatures are still written.
    EXPECT_EQ(IconPixel(), skin::kBackground);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u"18/27"));
}

TEST_F(WeatherLineTest, WithoutValuesThereIsNeitherIconNorText) {
    {
        // The scope covers only the deletion and is over before the lock screen starts.
        ce::Device::HostScope scope(device());
        ce::RegDeleteKey(ce::HKEY_CURRENT_USER, travona::kLumideskWeatherKey);
    }
    StartLocked();
    EXPECT_EQ(IconPixel(), skin::kBackground);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u""));
}

TEST_F(WeatherLineTest, AMaskedIconIsBlendedOverTheBackground) {
    // Opaque, the skin's blend gives the picture's own colour as its formula rounds it.
    const auto opaque = [](ce::BYTE channel) { return support::BlendChannel(channel, 0, 0xFF); };
    const ce::COLORREF kOpaqueIcon3 =
        ce::RGB(opaque(ce::GetRValue(kWeatherIcon3)), opaque(ce::GetGValue(kWeatherIcon3)),
                opaque(ce::GetBValue(kWeatherIcon3)));
    Console("weather 3 1 4");
    StartLocked();
    // The mask hides the icon near its left edge and shows it fully near its right edge, so one
    // point is taken on each side.
    EXPECT_EQ(Pixel(kWeatherIconBox.left + 2, kWeatherIconBox.top + 5), skin::kBackground);
    EXPECT_EQ(Pixel(kWeatherIconBox.left + kWeatherIconSize - 3, kWeatherIconBox.top + 5), kOpaqueIcon3);
    // Drawn again at every paint, the blend does not build on what it left the last time.
    {
        ce::Device::HostScope scope(device());
        // FALSE leaves the old pixels uncleared, so a blend that built on its own last result
        // would show in the second look.
        ce::InvalidateRect(LockWindow(), nullptr, ce::FALSE);
    }
    Idle();
    EXPECT_EQ(Pixel(kWeatherIconBox.left + 2, kWeatherIconBox.top + 5), skin::kBackground);
    EXPECT_EQ(Pixel(kWeatherIconBox.left + kWeatherIconSize - 3, kWeatherIconBox.top + 5), kOpaqueIcon3);
}

TEST_F(WeatherLineTest, AChangeOfTheValuesShowsAtOnce) {
    Console("weather 2 1 4");
    StartLocked();
    // Going from 2 to 0 must change the icon and also clear the temperatures already on the
    // screen.
    Console("weather 0 1 4");
    Idle();
    EXPECT_EQ(IconPixel(), kWeatherIcon0);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u""));
    Console("weather 2 5 19");
    Idle();
    EXPECT_EQ(IconPixel(), kWeatherIcon2);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u"5/19"));
}

TEST_F(WeatherLineTest, TheSettingShowsAtOnceBothWays) {
    Console("weather 2 1 4");
    StartLocked();
    SetRegDword(ce::HKEY_CURRENT_USER, travona::kLockveilKey, travona::kShowWeatherValue, 0);
    Idle();
    EXPECT_EQ(IconPixel(), skin::kBackground);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u""));
    // No new weather command is given, so the icon and 1/4 must come back from the values still
    // stored.
    SetRegDword(ce::HKEY_CURRENT_USER, travona::kLockveilKey, travona::kShowWeatherValue, 1);
    Idle();
    EXPECT_EQ(IconPixel(), kWeatherIcon2);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u"1/4"));
}

TEST_F(WeatherLineTest, ThePackIsResolvedAgainOnAChangeOfTheValuesAndAtLockDown) {
    Console("weather 2 1 4");
    StartLocked();
    // The skin index now names another pack, whose picture 2 is the signal icon.
    WriteFile(u"\\Program Files\\Travona\\interfaces\\Default.inf",
              ";240x320\nSettings=panels.pak\nWeather=panels.pak\n");
    // The icon number stays 2 and only a temperature changes; a new icon colour therefore means
    // that the pack was looked up again.
    Console("weather 2 1 5");
    Idle();
    EXPECT_EQ(IconPixel(), skin::kSignalIcon);

    WriteFile(u"\\Program Files\\Travona\\interfaces\\Default.inf",
              ";240x320\nSettings=panels.pak\nWeather=weather.pak\n");
    // This time the weather values stay as they are, so only the new lock down can bring the first
    // pack back.
    Unlock();
    Send(travona::LSM_SHOW);
    Step();
    EXPECT_EQ(IconPixel(), kWeatherIcon2);
}

TEST_F(WeatherLineTest, ShowWeatherOffLeavesTheLineOut) {
    // Set before the first lock down, so the line must respect the setting from the start and not
    // only when it changes.
    SetRegDword(ce::HKEY_CURRENT_USER, travona::kLockveilKey, travona::kShowWeatherValue, 0);
    Console("weather 2 1 4");
    StartLocked();
    EXPECT_EQ(IconPixel(), skin::kBackground);
    EXPECT_EQ(Region(kWeatherTextBox), Temperatures(u""));
}

TEST(WeatherText, OnlyAForecastHasTemperatures) {
    EXPECT_EQ(WeatherText(WeatherValues{1, 18, 27}), u"18/27");
    EXPECT_EQ(WeatherText(WeatherValues{3, -3, 2}), u"-3/2");
    // Zero and below count as no forecast, whatever temperatures come with them.
    EXPECT_EQ(WeatherText(WeatherValues{0, 18, 27}), u"");
    EXPECT_EQ(WeatherText(WeatherValues{-1, 18, 27}), u"");
}

} // namespace
} // namespace lockveil::testing
