// Skin file resolution: names built from the screen size and the section fallbacks of the skin index.

#include "support/SkinFiles.h"

#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

namespace {

using support::FindSkinValue;

support::SettingsFile Index(std::string_view text) {
    support::SettingsFile file;
    file.LoadText(text);
    return file;
}

TEST(SkinFiles, NamesFollowTheScreenSize) {
    EXPECT_EQ(support::LayoutFileName(320, 240), u"320x240.inf");
    EXPECT_EQ(support::SectionMarker(240, 320), u";240x320");
}

TEST(SkinFiles, WithoutItsOwnSectionAHighScreenUsesTheFirstValueOfTheFile) {
    // No ";480x640" line: the lookup after that marker starts at the top, so the first Settings wins.
    const auto index = Index(";240x320\nSettings=small.pak\n;320x240\nSettings=wide.pak\n");
    EXPECT_EQ(FindSkinValue(index, u"Settings", 480, 640), u"small.pak");
}

TEST(SkinFiles, ASectionLackingTheKeyFallsBackByHeight) {
    // The screens' own sections come last, so nothing follows them.
    const auto index = Index(";240x320\nSettings=small.pak\n;480x640\nSettings=large.pak\n"
                             ";480x800\nWeather=tall2x.pak\n;240x400\nWeather=tall.pak\n");
    EXPECT_EQ(FindSkinValue(index, u"Settings", 240, 400), u"small.pak");
    EXPECT_EQ(FindSkinValue(index, u"Weather", 240, 400), u"tall.pak");
    EXPECT_EQ(FindSkinValue(index, u"Settings", 480, 800), u"large.pak");
    EXPECT_EQ(FindSkinValue(index, u"Missing", 240, 320), std::nullopt);
}

class LandscapeDevice : public travona::testing::DeviceFixture {
protected:
    std::pair<int, int> Screen() const override { return {320, 240}; }
};

TEST_F(LandscapeDevice, ResolvesInTheProgramsInterfacesFolder) {
    WriteFile(u"\\Program Files\\Travona\\interfaces\\Default.inf", ";320x240\r\nSettings=Wide.pak\r\n");
    ce::Device::HostScope scope(device(), u"\\Program Files\\Travona\\Lockveil.exe");
    support::SkinFiles skin(u"\\Program Files\\Travona\\");
    EXPECT_EQ(skin.layout().path(), u"\\Program Files\\Travona\\interfaces\\320x240.inf");
    EXPECT_EQ(skin.ResolveSkinFile(u"Settings", u""), u"\\Program Files\\Travona\\interfaces\\Wide.pak");
    // A missing key gives the default: with an empty one, the bare folder.
    EXPECT_EQ(skin.ResolveSkinFile(u"Weather", u""), u"\\Program Files\\Travona\\interfaces\\");
    EXPECT_FALSE(skin.index().loaded());
}

TEST_F(LandscapeDevice, MissingIndexGivesTheDefault) {
    // Provisioning installs the shipped index; this phone has lost it.
    std::filesystem::remove(HostPath(u"\\Program Files\\Travona\\interfaces\\Default.inf"));
    ce::Device::HostScope scope(device(), u"\\Program Files\\Travona\\Lockveil.exe");
    support::SkinFiles skin(u"\\Program Files\\Travona\\");
    EXPECT_EQ(skin.ResolveSkinFile(u"Settings", u"Fallback.pak"),
              u"\\Program Files\\Travona\\interfaces\\Fallback.pak");
}

} // namespace
