// Screen classification and scale factor, and the program folder and registry wrapper.

#include "support/ScreenLayout.h"
#include "support/ProgramFolder.h"
#include "support/RegistryKey.h"

#include "platform/registry/RegistryApi.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

namespace {

using support::ScreenLayout;

struct ScreenCase {
    int width;
    int height;
    ScreenLayout layout;
    // The factor expected from the height alone; the width has no say in it.
    int scale;
};

class ScreenCases : public ::testing::TestWithParam<ScreenCase> {};

// The two functions are independent: a size of no known class still gets a scale, as 272 x 480
// gives Other and 2.
TEST_P(ScreenCases, ClassifiesWithItsScale) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(support::ClassifyScreen(c.width, c.height), c.layout);
    EXPECT_EQ(support::ScaleFactorForHeight(c.height), c.scale);
}

// Heights 480, 640 and 800 give 2 and the other heights here give 1. So 800 x 480 is scaled by 2,
// while the taller 800 x 600 is not. A class needs both sides to match: 480 x 640 is Portrait, but
// 600 x 640 is Other.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenCases,
    ::testing::Values(
        ScreenCase{240, 320, ScreenLayout::Portrait, 1}, ScreenCase{480, 640, ScreenLayout::Portrait, 2},
        ScreenCase{320, 240, ScreenLayout::Landscape, 1}, ScreenCase{640, 480, ScreenLayout::Landscape, 2},
        ScreenCase{240, 240, ScreenLayout::SmallSquare, 1},
        ScreenCase{480, 480, ScreenLayout::SmallSquare, 2},
        ScreenCase{240, 400, ScreenLayout::TallPortrait, 1},
        ScreenCase{480, 800, ScreenLayout::TallPortrait, 2},
        ScreenCase{320, 320, ScreenLayout::LargeSquare, 1},
        ScreenCase{640, 640, ScreenLayout::LargeSquare, 2},
        ScreenCase{400, 240, ScreenLayout::WideLandscape, 1},
        ScreenCase{800, 480, ScreenLayout::WideLandscape, 2},
        // A listed height with another width, and sizes of no class at all.
        ScreenCase{480, 272, ScreenLayout::Other, 1}, ScreenCase{272, 480, ScreenLayout::Other, 2},
        ScreenCase{600, 640, ScreenLayout::Other, 2}, ScreenCase{800, 600, ScreenLayout::Other, 1},
        ScreenCase{400, 800, ScreenLayout::Other, 2}));

class HighResolutionDevice : public travona::testing::DeviceFixture {
protected:
    // Gives this fixture's device a screen other than the default, so the test below can tell a
    // measured size from an assumed one.
    std::pair<int, int> Screen() const override { return {480, 640}; }
};

TEST_F(HighResolutionDevice, CurrentLayoutFollowsTheScreen) {
    // The functions below take no size, so they depend on the device this scope makes current.
    ce::Device::HostScope scope(device());
    EXPECT_EQ(support::CurrentLayout(), ScreenLayout::Portrait);
    EXPECT_EQ(support::StartupScaleFactor(), 2);
}

class RegistryKeyOnDevice : public travona::testing::DeviceFixture {};

// Path below the current user's root, with no leading or trailing backslash.
constexpr std::u16string_view kKey = u"Software\\Halvora\\Travona\\Lockveil";

TEST_F(RegistryKeyOnDevice, MissingDwordLeavesTheDefaultAndCreatesTheKey) {
    {
        // The inner block destroys the key object before the registry is opened directly, so the
        // check below sees what was left in the registry and not something the object still holds.
        ce::Device::HostScope scope(device());
        const support::RegistryKey key{std::u16string(kKey)};
        ce::DWORD value = 77;
        EXPECT_FALSE(key.ReadDword(u"ShowWeather", value));
        // A failed read must not touch the caller's variable; code can therefore set its default
        // first and ignore the result.
        EXPECT_EQ(value, 77u);
    }
    ce::Device::HostScope scope(device());
    ce::HKEY opened;
    // RegOpenKeyEx does not create a missing key, so success proves that the failed read above
    // left one.
    ASSERT_EQ(ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, std::u16string(kKey).c_str(), 0, 0, &opened),
              static_cast<ce::LONG>(ce::ERROR_SUCCESS));
    ce::RegCloseKey(opened);
}

TEST_F(RegistryKeyOnDevice, WritesAndReadsValues) {
    ce::Device::HostScope scope(device());
    const support::RegistryKey key{std::u16string(kKey)};
    // Without a path the object stands for the common parent key, whose path ends in a backslash
    // so that a name can follow.
    EXPECT_EQ(support::RegistryKey().path(), u"Software\\Halvora\\");
    // A value with the top bit set shows that nothing on the way treats it as signed.
    ASSERT_TRUE(key.WriteDword(u"HWND", 0xFFFFFFFEu));
    ce::DWORD value = 0;
    // Value names are matched without regard to case: written as HWND, read as hwnd.
    ASSERT_TRUE(key.ReadDword(u"hwnd", value));
    EXPECT_EQ(value, 0xFFFFFFFEu);
    ASSERT_TRUE(key.WriteString(u"Name", u"Lockveil"));
    std::u16string text = u"unchanged";
    EXPECT_TRUE(key.ReadString(u"Name", text));
    EXPECT_EQ(text, u"Lockveil");
    // Eight characters and the terminator do not fit in eight.
    text = u"unchanged";
    EXPECT_FALSE(key.ReadString(u"Name", text, 8));
    EXPECT_EQ(text, u"unchanged");
    // The limit counts characters including the terminator, so nine is the smallest that holds
    // this eight-letter text.
    EXPECT_TRUE(key.ReadString(u"Name", text, 9));
}

TEST_F(RegistryKeyOnDevice, ProgramFolderEndsWithItsBackslash) {
    // The second argument is the path of the running program, from which ProgramFolder takes its
    // answer.
    ce::Device::HostScope scope(device(), u"\\Program Files\\Travona\\Lockveil.exe");
    EXPECT_EQ(support::ProgramFolder(), u"\\Program Files\\Travona\\");
    // A name without a backslash has no folder part and gives an empty string; a file name can be
    // appended to either result as it is.
    EXPECT_EQ(support::FolderOf(u"Lockveil.exe"), u"");
}

} // namespace
