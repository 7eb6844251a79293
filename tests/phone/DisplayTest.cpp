// The display as the viewer and shots show it: lit, unlit without the backlight, or dark while the
// phone is suspended, following the power manager's transitions, and a change of it wakes whoever
// waits for the next picture.

#include "tests/common/DeviceFixture.h"

#include "device/PhoneBackend.h"
#include "device/ScreenPicture.h"
#include "platform/services/power/PowerManager.h"
#include "platform/user/Screen.h"

#include <algorithm>

namespace {

using Display = ce::PowerManager::Display;

TEST(DisplayAfterTransition, FollowsTheNewStatesFlagsAndName) {
    struct Case {
        ce::DWORD flags;
        std::u16string_view name;
        Display display;
    };
    // The flags and the name decide together. 0x00210000 is dark although the state is called
    // "on", so the flags can overrule a name. 0x10010000 appears with "backlightoff" and with
    // "backlight" and gives different answers, so there only the name decides, and "BacklightOff"
    // shows that its case does not matter.
    for (const Case& c : {Case{0x00200000, u"suspend", Display::Off}, Case{0x00400000, u"unattended", Display::Off},
                          Case{0x00210000, u"on", Display::Off}, Case{0x00020000, u"off", Display::Off},
                          Case{0x10010000, u"backlightoff", Display::BacklightOff},
                          Case{0x12010000, u"BacklightOff", Display::BacklightOff},
                          Case{0x10010000, u"backlight", Display::On}, Case{0x00010000, u"on", Display::On},
                          Case{0x01000000, u"useridle", Display::On}, Case{0x10000000, u"password", Display::On}}) {
        EXPECT_EQ(ce::PowerManager::DisplayAfter(c.flags, c.name), c.display)
            << std::hex << c.flags << " " << std::string(c.name.begin(), c.name.end());
    }
}

class DisplayTest : public travona::testing::DeviceFixture {
protected:
    // Picture has the display's state applied, while Shot reads what the windows have drawn; the
    // tests compare the two to tell a dark display from a lost picture.
    ce::Surface Picture() { return travona::ScreenPicture(device()); }
};

TEST_F(DisplayTest, SuspendDarkensTheScreenBacklightOffDimsItAndWakeBringsItBack) {
    const ce::Surface lit = Shot();
    ASSERT_EQ(Picture(), lit);
    // On an all black screen the dimmed and the dark picture would equal the lit one, and the
    // checks below would prove nothing.
    ASSERT_TRUE(std::any_of(lit.bits().begin(), lit.bits().end(), [](ce::BYTE b) { return b > 0; }));

    Console("power 0x10010000 backlightoff");
    const ce::Surface unlit = Picture();
    ASSERT_EQ(unlit.bits().size(), lit.bits().size());
    // The byte is widened to int before it is multiplied, so the product cannot wrap, and the
    // division comes last and rounds down. Dividing first would lose the remainder and give other
    // values.
    for (std::size_t i = 0; i < lit.bits().size(); ++i)
        ASSERT_EQ(unlit.bits()[i], lit.bits()[i] * travona::kUnlitNumerator / travona::kUnlitDenominator) << i;

    Console("power 0x00200000 suspend");
    const ce::Surface dark = Picture();
    EXPECT_EQ(dark.width(), lit.width());
    EXPECT_EQ(dark.height(), lit.height());
    EXPECT_TRUE(std::all_of(dark.bits().begin(), dark.bits().end(), [](ce::BYTE b) { return b == 0; }));
    EXPECT_EQ(Shot(), lit) << "the windows still hold their picture";

    Console("power 0x00010000 on");
    EXPECT_EQ(Picture(), lit);
}

TEST_F(DisplayTest, AChangeOfTheDisplayWakesAViewerWaitingForTheScreen) {
    travona::PhoneBackend backend(phone());
    // The version is read before the command, and the wait has a time-out of zero, so it only
    // tells whether the screen has changed since that version.
    std::uint64_t seen = backend.ScreenVersion();
    Console("power 0x00200000 suspend");
    EXPECT_TRUE(backend.WaitScreenChange(seen, std::chrono::milliseconds(0), {}));
    // Read again after the first suspend; with the older version the next wait would report that
    // same change once more.
    seen = backend.ScreenVersion();
    // A second suspend leaves the display dark: nothing to look at again.
    Console("power 0x00200000 suspend");
    EXPECT_FALSE(backend.WaitScreenChange(seen, std::chrono::milliseconds(0), {}));
    Console("power 0x00010000 on");
    EXPECT_TRUE(backend.WaitScreenChange(seen, std::chrono::milliseconds(0), {}));
    // A PNG opens with a signature of eight bytes, so a longer result holds more than the
    // signature.
    const std::vector<std::uint8_t> png = backend.ScreenPng();
    EXPECT_GT(png.size(), 8u);
}

} // namespace
