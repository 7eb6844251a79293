// Checking the phone against profiles: which differences count, which lines the phone cannot answer
// for, and the answers posted to the Today item.

#include "tests/profiles/ProfilixFixture.h"

namespace profilix::testing {
namespace {

// A check is asked for with a hash sign before the profile name. It answers with exactly one
// message, match or differ, and sends the taskbar nothing.
class ProfilixCheck : public ProfilixFixture {};

// A phone condition a check case sets up before it runs.
struct PhoneSetup {
    // Here and in mode and email_options, an empty field leaves what the fixture's SetUp put
    // there.
    std::optional<ce::DWORD> bluetooth;
    std::optional<bool> radio_on; // nothing: the radio is absent
    // Odd values are cases too: 7 has to compare equal to SoundMode=Normal.
    std::optional<ce::DWORD> mode;
    // Vibrate matches 10 and not 9. 12 belongs to no known alert and therefore matches a profile
    // value that is no known alert either, such as Flash.
    std::optional<ce::DWORD> email_options;
};

struct CheckCase {
    const char* name;
    std::string profile;
    PhoneSetup phone;
    bool matches;
};

class ProfilixCheckCases : public ProfilixCheck, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ProfilixCheckCases, AnswersMatchOrNot) {
    const PhoneSetup& phone = GetParam().phone;
    // Called in every case, since an empty radio_on is a condition of its own and not a wish to
    // keep the default, which is a radio that is on.
    SetRadio(phone.radio_on.has_value(), phone.radio_on.value_or(false));
    if (phone.bluetooth)
        SetBluetooth(*phone.bluetooth);
    if (phone.mode)
        SetRegDword(ce::HKEY_CURRENT_USER, kShellOverridesKey, u"Mode", *phone.mode);
    if (phone.email_options)
        SetRegDword(ce::HKEY_CURRENT_USER, kEmailKey, u"Options", *phone.email_options);
    WriteProfile(u"Probe", GetParam().profile);

    // Comparing the whole list also proves that a check posts no taskbar message.
    EXPECT_EQ(RunProfilix(u"#Probe"), Lines({GetParam().matches ? kMatchesMessage : kDiffersMessage}));
}

constexpr bool kMatch = true;
constexpr bool kDiffer = false;

// Volumes are compared as levels, not as percentages: 85% is 4.25, becomes level 4 and equals the
// stock ringer. RingVolume=0 appears twice because it counts only with a radio; without one the
// line is skipped, which leaves a match. An unknown Bluetooth value never matches, while an
// unknown alert can. One differing line is enough for the whole profile to differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilixCheckCases,
    ::testing::Values(
        CheckCase{
            "DiscoverableMatchesMode2", "BluetoothMode=On (Discoverable)\r\n", {2, true, {}, {}}, kMatch},
        CheckCase{"DiscoverableDiffersFromConnectable",
                  "BluetoothMode=On (Discoverable)\r\n",
                  {1, true, {}, {}},
                  kDiffer},
        CheckCase{"UnknownBluetoothNeverMatches", "BluetoothMode=Sometimes\r\n", {0, true, {}, {}}, kDiffer},
        CheckCase{"CellularOffWithoutRadioIsSkipped", "CellularPhone=Off\r\n", {{}, {}, {}, {}}, kMatch},
        CheckCase{"CellularOnWithoutRadioIsSkipped", "CellularPhone=On\r\n", {{}, {}, {}, {}}, kMatch},
        CheckCase{"CellularOffWithRadioOff", "CellularPhone=Off\r\n", {{}, false, {}, {}}, kMatch},
        CheckCase{"CellularOffWithRadioOn", "CellularPhone=Off\r\n", {{}, true, {}, {}}, kDiffer},
        CheckCase{"CellularOnWithRadioOff", "CellularPhone=Yes\r\n", {{}, false, {}, {}}, kDiffer},
        CheckCase{"RingVolumeSkippedWithoutRadio", "RingVolume=0\r\n", {{}, {}, {}, {}}, kMatch},
        CheckCase{"RingVolumeComparedWithRadio", "RingVolume=0\r\n", {{}, true, {}, {}}, kDiffer},
        CheckCase{"RingVolumeOfTheStockRinger", "RingVolume=85%\r\n", {{}, true, {}, {}}, kMatch},
        CheckCase{"SpeakerVolumeOfTheStockVolume", "SpeakerVolume=80\r\n", {{}, true, {}, {}}, kMatch},
        CheckCase{"SilentMatchesMode2", "SoundMode=Silent\r\n", {{}, true, 2, {}}, kMatch},
        CheckCase{"OddModeReadsAsNormal", "SoundMode=Normal\r\n", {{}, true, 7, {}}, kMatch},
        CheckCase{"AlertOfItsOwnClass", "EmailNotifyType=Vibrate\r\n", {{}, true, {}, 10}, kMatch},
        CheckCase{"OtherAlertDiffers", "EmailNotifyType=Vibrate\r\n", {{}, true, {}, 9}, kDiffer},
        CheckCase{"NoAlertMatchesOddOptions", "EmailNotifyType=Flash\r\n", {{}, true, {}, 12}, kMatch},
        CheckCase{"NoAlertDiffersFromAnAlert", "EmailNotifyType=Flash\r\n", {{}, true, {}, 9}, kDiffer},
        CheckCase{"UnchangedLinesAreNotLookedAt",
                  "SoundMode=Unchanged\r\nBluetoothMode=unchanged\r\n",
                  {2, true, 1, {}},
                  kMatch},
        CheckCase{"FirstDifferenceDecides",
                  "RingType=Ring\r\nSoundMode=Vibration\r\nRingType=Off\r\n",
                  {{}, true, 0, {}},
                  kDiffer}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Keys and values in a profile may be in any case, but the script in the registry may not: the
// same letters in capitals are a difference.
TEST_F(ProfilixCheck, RingTypeComparesTheScriptExactly) {
    WriteProfile(u"Buzz", "RingType=Vibrate\r\n");
    SetRegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script", u"AV3W3R");
    EXPECT_EQ(RunProfilix(u"#Buzz"), Lines({kDiffersMessage}));

    SetRegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script", u"av3w3r");
    EXPECT_EQ(RunProfilix(u"#Buzz"), Lines({kMatchesMessage}));
}

TEST_F(ProfilixCheck, AHashChecksTheFileAndTheNameAloneAppliesIt) {
    WriteProfile(u"Work", "RingType=Vibrate\r\n");

    // The check comes first, while the phone still has its stock script. It has to say so and
    // leave the script alone, or the apply after it would have nothing to do.
    EXPECT_EQ(RunProfilix(u"#Work"), Lines({kDiffersMessage}));
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script"), u"apw3r");

    EXPECT_EQ(RunProfilix(u"Work"), Lines({TaskbarMessage(0), kAppliedMessage}));
    // The blank before the hash must be dropped before the hash is looked for; otherwise this
    // would apply a profile of an odd name and not check one.
    EXPECT_EQ(RunProfilix(u" #Work "), Lines({kMatchesMessage}));
}

// A missing file is not the same as a file without a differing line. If it were read as an empty
// profile, nothing would disagree and the answer would be a match.
TEST_F(ProfilixCheck, AMissingProfileDoesNotMatch) {
    EXPECT_EQ(RunProfilix(u"#Nowhere"), Lines({kDiffersMessage}));
}

TEST_F(ProfilixCheck, CheckingChangesNothing) {
    // Mode, Bluetooth and radio in this profile all go against the phone's state, so carrying out
    // any of those lines would show in the values below.
    WriteProfile(u"Quiet", "SoundMode=Silent\r\nBluetoothMode=On\r\nCellularPhone=Off\r\nRingType=Off\r\n");

    RunProfilix(u"#Quiet");

    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kShellOverridesKey, u"Mode"), 0u);
    EXPECT_EQ(Bluetooth(), 0u);
    EXPECT_EQ(Radio(), 5u);
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script"), u"apw3r");
}

} // namespace
} // namespace profilix::testing
