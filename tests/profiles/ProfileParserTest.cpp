/*
 * Turns lines of profile text into settings and converts volumes between levels and device values.
 * One table feeds single lines to a fresh parser and another feeds volume texts. The tests of
 * several lines go through ParseAll, because the parser remembers the sound mode and drops volumes
 * that follow Silent or Vibration, so the order of lines matters.
 */
#include "profiles/ProfileParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace profilix {
namespace {

// Uses one parser for all the lines, so a sound mode read early affects the volumes after it.
// Lines that give no setting are left out of the result.
std::vector<ProfileSetting> ParseAll(const std::vector<std::u16string>& lines) {
    CProfileParser parser;
    std::vector<ProfileSetting> settings;
    for (const std::u16string& line : lines) {
        if (auto setting = parser.ParseLine(line))
            settings.push_back(*setting);
    }
    return settings;
}

// An empty expected value means that the line must produce no setting at all, which differs from a
// setting with the value 0.
struct LineCase {
    const char* name;
    std::u16string line;
    std::optional<ProfileSetting> expected;
};

class ProfileLine : public testing::TestWithParam<LineCase> {};

TEST_P(ProfileLine, ReadsAsExpected) {
    CProfileParser parser;
    EXPECT_EQ(parser.ParseLine(GetParam().line), GetParam().expected);
}

// What an unknown value gives depends on the key. SoundMode falls back to 0, which is Normal;
// BluetoothMode and the notification keys give a setting of 0; RingType gives nothing. The line is
// split at its first equals sign, so "SoundMode=Silent=" has the value "Silent=", which is not
// Silent and ends up as 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProfileLine,
    testing::Values(
        LineCase{"AnyCaseWithBlanks", u"  soundmode \t=  SILENT \r\n",
                 ProfileSetting{ProfileKey::SoundMode, 2}},
        LineCase{"Vibration", u"SoundMode=vibration", ProfileSetting{ProfileKey::SoundMode, 1}},
        LineCase{"OtherSoundModeIsNormal", u"SoundMode=Loud", ProfileSetting{ProfileKey::SoundMode, 0}},
        LineCase{"BeginsWithEquals", u"=SoundMode=Silent", std::nullopt},
        LineCase{"NoEquals", u"SoundMode Silent", std::nullopt},
        LineCase{"BlankKey", u" =Silent", std::nullopt}, LineCase{"UnknownKey", u"Volume=50", std::nullopt},
        LineCase{"ValueKeepsLaterEquals", u"SoundMode=Silent=", ProfileSetting{ProfileKey::SoundMode, 0}},
        LineCase{"UnchangedAnyCase", u"BluetoothMode = unchanged", std::nullopt},
        LineCase{"UnknownBluetoothIsNoSetting", u"BluetoothMode=Sometimes",
                 ProfileSetting{ProfileKey::BluetoothMode, 0}},
        LineCase{"Discoverable", u"bluetoothmode=on (discoverable)",
                 ProfileSetting{ProfileKey::BluetoothMode, 3}},
        LineCase{"CellularOn", u"CellularPhone=On", ProfileSetting{ProfileKey::CellularPhone, 1}},
        LineCase{"CellularYes", u"CellularPhone=Yes", ProfileSetting{ProfileKey::CellularPhone, 1}},
        LineCase{"CellularOne", u"CellularPhone=1", ProfileSetting{ProfileKey::CellularPhone, 1}},
        LineCase{"CellularOff", u"CellularPhone=OFF", ProfileSetting{ProfileKey::CellularPhone, 2}},
        LineCase{"RingTypeLast", u"RingType=Vibrate3x and increasing ring",
                 ProfileSetting{ProfileKey::RingType, 7}},
        LineCase{"RingTypeOutsideListLeftAlone", u"RingType=Buzz", std::nullopt},
        LineCase{"MmsAlert", u"MMSNotifyType=Vibrate and play", ProfileSetting{ProfileKey::MmsNotifyType, 4}},
        LineCase{"EmailAlertOff", u"EmailNotifyType=Off", ProfileSetting{ProfileKey::EmailNotifyType, 1}},
        LineCase{"UnknownAlertIsNoSetting", u"SMSNotifyType=Flash",
                 ProfileSetting{ProfileKey::SmsNotifyType, 0}},
        LineCase{"OnlyTrailingLineEndsGo", u"VoiceMailNotifyType=Vibrate\r\n\r\n",
                 ProfileSetting{ProfileKey::VoiceMailNotifyType, 3}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct VolumeCase {
    const char* name;
    std::u16string value;
    int level;
};

class VolumeText : public testing::TestWithParam<VolumeCase> {};

// Checks the conversion by itself and through a whole line. The parser is new, so no earlier sound
// mode can drop the volume.
TEST_P(VolumeText, GivesLevel) {
    EXPECT_EQ(CProfileParser::VolumeLevel(GetParam().value), GetParam().level);
    CProfileParser parser;
    EXPECT_EQ(parser.ParseLine(u"SpeakerVolume=" + GetParam().value),
              (ProfileSetting{ProfileKey::SpeakerVolume, GetParam().level}));
}

// A level covers 20 percent and is rounded down, so 55 gives 2 and 19 gives 0. Results stay within
// 0 and 5. Percent signs are removed before reading, which turns "%8%0" into 80 and level 4. The
// huge numbers don't fit in 64 bits and must end at the nearest limit, not wrap around.
INSTANTIATE_TEST_SUITE_P(
    Values, VolumeText,
    testing::Values(VolumeCase{"Percent", u"55%", 2}, VolumeCase{"AboveHundred", u"150", 5},
                    VolumeCase{"Negative", u"-3", 0}, VolumeCase{"NoDigits", u"loud", 0},
                    VolumeCase{"JustBelowLevel", u"19", 0}, VolumeCase{"Level", u"20", 1},
                    VolumeCase{"Full", u"100", 5}, VolumeCase{"EveryPercentGoes", u"%8%0", 4},
                    VolumeCase{"DigitsThenText", u"61 dB", 3}, VolumeCase{"PlusSign", u"+40", 2},
                    VolumeCase{"HugeNumber", u"99999999999999999999999", 5},
                    VolumeCase{"HugeNegative", u"-99999999999999999999999", 0}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

TEST(ProfileVolumeRule, VolumeAfterSilentIsDropped) {
    EXPECT_EQ(ParseAll({u"SoundMode=Silent", u"RingVolume=80"}),
              (std::vector<ProfileSetting>{{ProfileKey::SoundMode, 2}}));
}

// Silent only affects lines that come after it, so a volume already read is kept.
TEST(ProfileVolumeRule, VolumeBeforeSilentCounts) {
    EXPECT_EQ(ParseAll({u"RingVolume=80", u"SoundMode=Silent"}),
              (std::vector<ProfileSetting>{{ProfileKey::RingVolume, 4}, {ProfileKey::SoundMode, 2}}));
}

TEST(ProfileVolumeRule, BackToNormalLetsVolumesThroughAgain) {
    // Vibration drops the 40, then Normal lets the 60 through as level 3. Unchanged gives no
    // setting and leaves the remembered mode at Normal, so the 100 still counts as level 5.
    EXPECT_EQ(ParseAll({u"SoundMode=Vibration", u"SpeakerVolume=40", u"SoundMode=Normal", u"SpeakerVolume=60",
                        u"SoundMode=Unchanged", u"RingVolume=100"}),
              (std::vector<ProfileSetting>{{ProfileKey::SoundMode, 1},
                                           {ProfileKey::SoundMode, 0},
                                           {ProfileKey::SpeakerVolume, 3},
                                           {ProfileKey::RingVolume, 5}}));
}

TEST(ProfileVolumes, LevelsAndDeviceVolumesBothWays) {
    EXPECT_EQ(DeviceVolumeForLevel(0), 0u);
    // One level is a fifth of 0xFFFFFFFF, which divides evenly into 0x33333333, so level 5 reaches
    // the maximum exactly.
    EXPECT_EQ(DeviceVolumeForLevel(1), 0x33333333u);
    EXPECT_EQ(DeviceVolumeForLevel(4), 0xCCCCCCCCu);
    EXPECT_EQ(DeviceVolumeForLevel(5), 0xFFFFFFFFu);
    // Every level must survive the trip to a device volume and back, or a profile just applied
    // could read as different.
    for (int level = 0; level <= kVolumeLevelMax; ++level)
        EXPECT_EQ(LevelOfDeviceVolume(DeviceVolumeForLevel(level)), level);
    // A device volume one short of a level's reads as the level below.
    EXPECT_EQ(LevelOfDeviceVolume(0x33333332u), 0);
    EXPECT_EQ(LevelOfDeviceVolume(0xFFFFFFFEu), 4);
}

} // namespace
} // namespace profilix
