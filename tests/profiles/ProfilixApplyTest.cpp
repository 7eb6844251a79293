// Applying profiles on a phone: the registry values and device states each line leaves, and the
// messages Profilix posts.

#include "tests/profiles/ProfilixFixture.h"

#include "platform/services/telephony/Line.h"
#include "platform/services/telephony/LineService.h"
#include "platform/services/phone/PhoneService.h"

#include <algorithm>

namespace profilix::testing {
namespace {

// The helpers below read registry values only. WaveVolume and PhoneVolume of the fixture read the
// devices themselves, so a test can tell a value that was merely written from one that also
// reached the hardware.
class ProfilixApply : public ProfilixFixture {
protected:
    // Normal-mode volumes that differ from the stock ones, so saving and restoring show.
    void SetNormalVolumes() {
        // The wave and ring volumes get two different levels, 2 and 1, so that a mix-up of the two
        // when saving or restoring shows. Both also differ from level 4, at which the devices
        // start.
        SetRegDword(ce::HKEY_CURRENT_USER, kVolumeKey, u"Volume", kLevel2);
        SetRegDword(ce::HKEY_CURRENT_USER, kVolumeKey, u"Ringer", kLevel1);
        SetRegDword(ce::HKEY_CURRENT_USER, kVolumeKey, u"Screen", 1);
        SetRegDword(ce::HKEY_CURRENT_USER, kVolumeKey, u"Key", 0);
    }
    std::optional<ce::DWORD> Overrides(const std::u16string& name) {
        return RegDword(ce::HKEY_CURRENT_USER, kShellOverridesKey, name);
    }
    std::optional<ce::DWORD> Volume(const std::u16string& name) {
        return RegDword(ce::HKEY_CURRENT_USER, kVolumeKey, name);
    }
    // Holds the plain level number and not the 32-bit volume: where Ringer is 0x33333333, InitVol
    // is 1.
    std::optional<ce::DWORD> InitVol() {
        return RegDword(ce::HKEY_CURRENT_USER, kRingCategoryKey, u"InitVol");
    }
};

// Covers the whole step from normal to silent in one run: first the saved copies, then the new
// mode, then the devices and registry values that have to read zero.
TEST_F(ProfilixApply, SilentFromNormalSavesTheVolumesMutesAndTellsTheTaskbar) {
    SetNormalVolumes();
    WriteProfile(u"Quiet", "SoundMode=Silent\r\n");

    // The list is compared as a whole, so the taskbar has to hear the mode before the applied
    // message goes out, and no third message may appear.
    EXPECT_EQ(RunProfilix(u"Quiet"), Lines({TaskbarMessage(2), kAppliedMessage}));

    // The saved copies must hold the levels from SetNormalVolumes. Saving after the muting would
    // give zeroes here.
    EXPECT_EQ(Overrides(u"SavedVolume"), kLevel2);
    EXPECT_EQ(Overrides(u"SavedRingerVolume"), kLevel1);
    EXPECT_EQ(Overrides(u"SavedScreen"), 1u);
    EXPECT_EQ(Overrides(u"SavedKey"), 0u);
    EXPECT_EQ(Overrides(u"Mode"), 2u);
    // The wave output and the phone are devices with volumes of their own, so both are checked
    // besides the registry.
    EXPECT_EQ(WaveVolume(), 0u);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), 0u);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_HEADSET), 0u);
    EXPECT_EQ(Volume(u"Ringer"), 0u);
    EXPECT_EQ(InitVol(), 0u);
}

// Saving again while muted would keep the muted volumes as the ones to restore.
TEST_F(ProfilixApply, SilentTwiceThenNormalBringsBackTheNormalVolumes) {
    SetNormalVolumes();
    WriteProfile(u"Quiet", "SoundMode=Silent\r\n");
    WriteProfile(u"Loud", "SoundMode=Normal\r\n");
    // Each run is a process of its own, so what the second one knows about the normal volumes has
    // to come from the registry. It starts with Mode already 2 and must leave the saved values as
    // they are.
    RunProfilix(u"Quiet");
    RunProfilix(u"Quiet");

    EXPECT_EQ(RunProfilix(u"Loud"), Lines({TaskbarMessage(0), kAppliedMessage}));

    EXPECT_EQ(Volume(u"Volume"), kLevel2);
    EXPECT_EQ(Volume(u"Ringer"), kLevel1);
    EXPECT_EQ(Volume(u"Screen"), 1u);
    EXPECT_EQ(Volume(u"Key"), 0u);
    // InitVol has no saved copy among the checked values. It follows from the restored ringer:
    // level 1 gives 1.
    EXPECT_EQ(InitVol(), 1u);
    // Volume goes back to the wave output and Ringer to the phone speaker, hence level 2 here and
    // level 1 on the next line.
    EXPECT_EQ(WaveVolume(), kLevel2);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), kLevel1);
    EXPECT_EQ(Overrides(u"Mode"), 0u);
}

// Restoring on a phone that never left normal mode would put back whatever was saved, or zeroes.
TEST_F(ProfilixApply, NormalInNormalModeLeavesTheVolumesAlone) {
    SetNormalVolumes();
    WriteProfile(u"Loud", "SoundMode=Normal\r\n");

    EXPECT_EQ(RunProfilix(u"Loud"), Lines({TaskbarMessage(0), kAppliedMessage}));

    EXPECT_EQ(Volume(u"Volume"), kLevel2);
    EXPECT_EQ(Volume(u"Ringer"), kLevel1);
    // SetNormalVolumes writes the registry alone, so the devices still stand at level 4 while the
    // registry says 2 and 1. A restore, or even a plain copy from the registry to the devices,
    // would pull them down and show here.
    EXPECT_EQ(WaveVolume(), kLevel4);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), kLevel4);
    // No value at all, as opposed to a zero: a run that stays in normal mode must not save either.
    EXPECT_FALSE(Overrides(u"SavedVolume"));
    EXPECT_EQ(Overrides(u"Mode"), 0u);
}

// Going from one muted mode to another must not save again. Vibration saves levels 2 and 1 and
// mutes; if Silent saved as well, it would overwrite them with the muted volumes.
TEST_F(ProfilixApply, VibrationThenSilentKeepsTheFirstSavedVolumes) {
    SetNormalVolumes();
    WriteProfile(u"Buzz", "SoundMode=Vibration\r\n");
    WriteProfile(u"Quiet", "SoundMode=Silent\r\n");
    RunProfilix(u"Buzz");
    // Makes sure the second run really starts from vibration, since from mode 0 the save in it
    // would be right.
    EXPECT_EQ(Overrides(u"Mode"), 1u);

    EXPECT_EQ(RunProfilix(u"Quiet"), Lines({TaskbarMessage(2), kAppliedMessage}));

    EXPECT_EQ(Overrides(u"SavedVolume"), kLevel2);
    EXPECT_EQ(Overrides(u"SavedRingerVolume"), kLevel1);
    EXPECT_EQ(Overrides(u"Mode"), 2u);
}

struct VolumeOrderCase {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores
    // and wants each name once per suite. That is why it is kept apart from the profile text.
    const char* name;
    std::string profile;
    // The ring volume that must be saved for the way back to normal mode.
    ce::DWORD saved_ringer;
};

class ProfilixVolumeOrder : public ProfilixApply, public ::testing::WithParamInterface<VolumeOrderCase> {};

// Lines take effect in file order. With Silent first, level 1 is saved and the later RingVolume=80
// changes neither the saved value nor the muted ringer. With RingVolume first, 80 percent makes
// the ringer level 4, and Silent then saves that 4 before muting.
TEST_P(ProfilixVolumeOrder, RingVolumeCountsOnlyBeforeTheMuting) {
    SetNormalVolumes();
    WriteProfile(u"Order", GetParam().profile);

    RunProfilix(u"Order");

    EXPECT_EQ(Overrides(u"SavedRingerVolume"), GetParam().saved_ringer);
    // Both orders have to end muted; a ring volume after Silent must not make the phone audible
    // again.
    EXPECT_EQ(Volume(u"Ringer"), 0u);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ProfilixVolumeOrder,
    ::testing::Values(VolumeOrderCase{"SilentFirst", "SoundMode=Silent\r\nRingVolume=80\r\n", kLevel1},
                      VolumeOrderCase{"RingVolumeFirst", "RingVolume=80\r\nSoundMode=Silent\r\n", kLevel4}),
    [](const ::testing::TestParamInfo<VolumeOrderCase>& info) { return std::string(info.param.name); });

struct SpeakerCase {
    const char* name;
    std::string value;
    // Expected in the device and in the registry alike. None of the cases expects level 4, where
    // the wave output starts, so each of them has to cause a change.
    ce::DWORD volume;
};

class ProfilixSpeaker : public ProfilixApply, public ::testing::WithParamInterface<SpeakerCase> {};

TEST_P(ProfilixSpeaker, SetsWaveOutputAndRegistry) {
    WriteProfile(u"Speaker", "SpeakerVolume=" + GetParam().value + "\r\n");

    RunProfilix(u"Speaker");

    EXPECT_EQ(WaveVolume(), GetParam().volume);
    EXPECT_EQ(Volume(u"Volume"), GetParam().volume);
}

// Percentages become levels 0 to 5 with the fraction dropped: 55 * 5 / 100 is 2.75 and gives level
// 2, where rounding would give 3. 150 is held at level 5, -3 at 0, and text without digits counts
// as 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfilixSpeaker,
    ::testing::Values(SpeakerCase{"Percent", "55%", kLevel2}, SpeakerCase{"Above", "150", kLevel5},
                      SpeakerCase{"Negative", "-3", 0}, SpeakerCase{"NoDigits", "loud", 0}),
    [](const ::testing::TestParamInfo<SpeakerCase>& info) { return std::string(info.param.name); });

// 40 percent is exactly level 2, and it must arrive in four places: Ringer as a device volume,
// InitVol as the number 2, and the speaker and the headset of the phone.
TEST_F(ProfilixApply, RingVolumeGoesToSpeakerAndHeadsetAndLeavesNoPhoneOpen) {
    WriteProfile(u"Ring", "RingVolume=40\r\n");

    RunProfilix(u"Ring");

    EXPECT_EQ(Volume(u"Ringer"), kLevel2);
    EXPECT_EQ(InitVol(), 2u);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), kLevel2);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_HEADSET), kLevel2);
    // The handset is not part of the ring volume and stays at the level it started with.
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_HANDSET), kLevel4);
    // Counted after RunProfilix has seen the program end, so it covers whatever the whole run left
    // open.
    EXPECT_EQ(device().service<ce::PhoneService>().open_phone_count(), 0);
}

TEST_F(ProfilixApply, RingVolumeAsksForALargerBufferWhenTheCapabilitiesNeedOne) {
    // 400 UTF-16 units are 800 bytes of phone information, meant to outgrow the first buffer. TAPI
    // reports the size it needs in such a case, and the caller has to ask again with that much
    // room.
    device().service<ce::PhoneService>().set_phone_info(std::u16string(400, u'x'));
    WriteProfile(u"Ring", "RingVolume=60\r\n");

    RunProfilix(u"Ring");

    // 60 percent is level 3. The speaker starts at 4, so a run that gave up on the phone after the
    // first answer would be noticed.
    EXPECT_EQ(Volume(u"Ringer"), kLevel3);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), kLevel3);
}

TEST_F(ProfilixApply, RingTypeVibrateAloneWritesItsScriptAndTellsTheTaskbarNormal) {
    WriteProfile(u"Buzz", "RingType=Vibrate\r\n");

    // The profile has no SoundMode line, yet the taskbar is still told a mode, and that is 0. A
    // vibrating ring tone alone does not count as vibration mode.
    EXPECT_EQ(RunProfilix(u"Buzz"), Lines({TaskbarMessage(0), kAppliedMessage}));

    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script"), u"av3w3r");
    EXPECT_EQ(Overrides(u"Mode"), 0u);
}

TEST_F(ProfilixApply, RingTypeOutsideTheListLeavesTheScript) {
    WriteProfile(u"Odd", "RingType=Chirp\r\n");

    RunProfilix(u"Odd");

    // The script the phone starts with. An unknown type must neither clear it nor fall back to one
    // of the known scripts.
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script"), u"apw3r");
}

// Three classes get three different kinds of value and the fourth gets no line. Flash is not a
// known alert, so SMS ends with the same 9 as voice mail, which the profile does not mention.
TEST_F(ProfilixApply, EachAlertGoesUnderItsOwnClassOnly) {
    WriteProfile(u"Alerts",
                 "MMSNotifyType=Vibrate and play\r\nEmailNotifyType=Off\r\nSMSNotifyType=Flash\r\n");

    RunProfilix(u"Alerts");

    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kMmsKey, u"Options"), 11u);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kEmailKey, u"Options"), 8u);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kSmsKey, u"Options"), 9u);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kVoiceMailKey, u"Options"), 9u);
}

struct BluetoothCase {
    const char* name;
    std::string value;
    // The mode expected after the run, which starts from 1.
    ce::DWORD mode;
};

class ProfilixBluetooth : public ProfilixApply, public ::testing::WithParamInterface<BluetoothCase> {};

TEST_P(ProfilixBluetooth, SetsTheModeOrLeavesIt) {
    // Starting at 1 makes both Off (0) and discoverable (2) visible as changes. It also shows when
    // an unknown or unchanged value falls back to 0.
    SetBluetooth(1);
    WriteProfile(u"Radio", "BluetoothMode=" + GetParam().value + "\r\n");

    RunProfilix(u"Radio");

    EXPECT_EQ(Bluetooth(), GetParam().mode);
}

// The values are matched as whole words in any case: "on" gives 1, while "On (Discoverable)" must
// not be taken for a plain On and gives 2.
INSTANTIATE_TEST_SUITE_P(Values, ProfilixBluetooth,
                         ::testing::Values(BluetoothCase{"Off", "Off", 0}, BluetoothCase{"On", "on", 1},
                                           BluetoothCase{"Discoverable", "On (Discoverable)", 2},
                                           BluetoothCase{"Unchanged", "Unchanged", 1},
                                           BluetoothCase{"Unknown", "Sometimes", 1}),
                         [](const ::testing::TestParamInfo<BluetoothCase>& info) {
                             return std::string(info.param.name);
                         });

struct CellularCase {
    const char* name;
    std::string value;
    // The opposite of what the profile asks for, so that each case has to switch the radio.
    bool on_before;
    // The equipment state read back from the line service: 5 in the cases that switch on, 1 in the
    // one that switches off.
    ce::DWORD state;
};

class ProfilixCellular : public ProfilixApply, public ::testing::WithParamInterface<CellularCase> {};

TEST_P(ProfilixCellular, SwitchesTheRadioAndRegistersAutomatically) {
    SetRadio(true, GetParam().on_before);
    WriteProfile(u"Radio", "CellularPhone=" + GetParam().value + "\r\n");

    RunProfilix(u"Radio");

    EXPECT_EQ(Radio(), GetParam().state);
    // Expected for all the cases, the one that switches the radio off included.
    EXPECT_EQ(device().service<ce::LineService>().register_mode(), ce::LINEREGMODE_AUTOMATIC);
    EXPECT_EQ(device().service<ce::LineService>().open_line_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProfilixCellular,
    ::testing::Values(CellularCase{"On", "On", false, 5}, CellularCase{"Yes", "Yes", false, 5},
                      CellularCase{"One", "1", false, 5}, CellularCase{"Off", "OFF", true, 1}),
    [](const ::testing::TestParamInfo<CellularCase>& info) { return std::string(info.param.name); });

// A phone without a radio has no state to switch. The setting is passed over without an error: the
// messages are the usual ones, and no line stays open.
TEST_F(ProfilixApply, CellularPhoneWithoutARadioChangesNothing) {
    SetRadio(false, false);
    WriteProfile(u"Radio", "CellularPhone=On\r\n");

    EXPECT_EQ(RunProfilix(u"Radio"), Lines({TaskbarMessage(0), kAppliedMessage}));

    // Empty, which means absent; a radio that is merely off would give a state.
    EXPECT_FALSE(Radio());
    EXPECT_EQ(device().service<ce::LineService>().open_line_count(), 0);
}

TEST_F(ProfilixApply, LinesWithoutASettingAreIgnored) {
    // The key is what stands before the first equals sign. Here that is nothing, then there is no
    // equals sign at all, then a blank line, and last "Comment: SoundMode", which is no known key.
    // Looking for SoundMode anywhere in a line would mute the phone.
    WriteProfile(u"Odd", "=SoundMode=Silent\r\nSoundMode Silent\r\n\r\nComment: SoundMode=Silent\r\n");

    EXPECT_EQ(RunProfilix(u"Odd"), Lines({TaskbarMessage(0), kAppliedMessage}));

    EXPECT_EQ(Overrides(u"Mode"), 0u);
    EXPECT_EQ(WaveVolume(), kLevel4);
}

TEST_F(ProfilixApply, KeysAndValuesReadInAnyCaseWithBlanks) {
    // Spaces and a tab surround both key and value, the case is wrong on both sides, and the line
    // ends in a bare line feed instead of the pair the other profiles use.
    WriteProfile(u"Odd", "  soundmode \t=  SILENT  \n");

    EXPECT_EQ(RunProfilix(u"Odd"), Lines({TaskbarMessage(2), kAppliedMessage}));

    EXPECT_EQ(Overrides(u"Mode"), 2u);
}

// The taskbar gets a single message after all lines are done, with the mode of the last one.
// Posting per line would give 2 and then 1, and the list would not match.
TEST_F(ProfilixApply, TheLastSoundModeIsTheOneTheTaskbarHears) {
    WriteProfile(u"Twice", "SoundMode=Silent\r\nSoundMode=Vibration\r\n");

    EXPECT_EQ(RunProfilix(u"Twice"), Lines({TaskbarMessage(1), kAppliedMessage}));

    EXPECT_EQ(Overrides(u"Mode"), 1u);
}

TEST_F(ProfilixApply, AMissingProfileChangesNothingAndStillAnswers) {
    // Without a file there is no taskbar message, unlike a file whose lines are all ignored, which
    // still sends mode 0. The applied message goes out in both cases, so whoever waits for the
    // answer gets one.
    EXPECT_EQ(RunProfilix(u"Nowhere"), Lines({kAppliedMessage}));

    EXPECT_EQ(Overrides(u"Mode"), 0u);
    EXPECT_EQ(WaveVolume(), kLevel4);
}

TEST_F(ProfilixApply, ANameAppliesTheFileOfThatName) {
    WriteProfile(u"Work", "RingType=Vibrate\r\n");

    // Blanks and tabs around the name are dropped before the file is looked up.
    EXPECT_EQ(RunProfilix(u"  Work \t"), Lines({TaskbarMessage(0), kAppliedMessage}));

    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script"), u"av3w3r");
}

// The main thread only sees that its worker is done when it next looks, 200 ms after the last time.
TEST_F(ProfilixApply, TheProgramEndsAtTheNextPollAfterTheWork) {
    WriteProfile(u"Buzz", "RingType=Vibrate\r\n");
    // Started directly, because RunProfilix moves the device clock itself and would hide the
    // moment at which the program ends.
    std::shared_ptr<ce::Process> process = Start(u"Profilix.exe", u"Buzz");
    ASSERT_TRUE(process);
    Idle();
    const Lines messages = Messages();
    // The work is finished and reported before the clock has moved, so what is left is the main
    // thread's wait.
    EXPECT_NE(std::find(messages.begin(), messages.end(), kAppliedMessage), messages.end());
    // One millisecond short of the 200. With a timeout of zero WaitExit just looks, so the program
    // must still be running here and be gone after the one further millisecond.
    Advance(199);
    EXPECT_FALSE(WaitExit(*process, std::chrono::milliseconds(0)));
    Advance(1);
    EXPECT_EQ(WaitExit(*process), 0u);
}

} // namespace
} // namespace profilix::testing

namespace profilix::testing {
namespace {

// A program that takes the phone with owner privilege and watches the line, and ends without giving
// either back.
class ProfilixAfterAPhoneHog : public ProfilixFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        // The function is the whole program, and its result is the exit code: 1 if it could not
        // get hold of the phone or the line, 0 if it ended while holding both.
        device.RegisterImage(u"phonehog", [](ce::HINSTANCE, const std::u16string&, int) {
            ce::DWORD count = 0;
            // Passed in as the highest TAPI version the program knows and rewritten by the
            // initialize calls, which is why the open calls take it from here.
            ce::DWORD version = ce::TAPI_CURRENT_VERSION;
            ce::PHONEINITIALIZEEXPARAMS phoneParams;
            // With event notification TAPI needs no callback, so the initialize calls can be given
            // an empty one.
            phoneParams.dwOptions = ce::PHONEINITIALIZEEXOPTION_USEEVENT;
            ce::HPHONEAPP phoneApp;
            ce::HPHONE phone;
            if (ce::phoneInitializeEx(&phoneApp, ce::HINSTANCE{}, {}, u"Hog", &count, &version,
                                      &phoneParams) != 0 ||
                ce::phoneOpen(phoneApp, 0, &phone, version, 0, 0, ce::PHONEPRIVILEGE_OWNER) != 0)
                return 1;
            ce::LINEINITIALIZEEXPARAMS lineParams;
            lineParams.dwOptions = ce::LINEINITIALIZEEXOPTION_USEEVENT;
            ce::HLINEAPP lineApp;
            ce::HLINE line;
            if (ce::lineInitializeEx(&lineApp, ce::HINSTANCE{}, {}, u"Hog", &count, &version, &lineParams) !=
                    0 ||
                ce::lineOpen(lineApp, 0, &line, version, 0, 0, ce::LINECALLPRIVILEGE_MONITOR, 0, nullptr) !=
                    0)
                return 1;
            return 0;
        });
    }
};

TEST_F(ProfilixAfterAPhoneHog, WhatAnEndedProgramHeldIsFreeAgain) {
    InstallImage(u"\\Windows\\hog.exe", "phonehog");
    std::shared_ptr<ce::Process> hog = Start(u"\\Windows\\hog.exe");
    ASSERT_TRUE(hog);
    // An exit code of 1 would mean that nothing was ever held, and the counts of zero below would
    // prove nothing.
    ASSERT_EQ(WaitExit(*hog), 0u);
    EXPECT_EQ(device().service<ce::PhoneService>().open_phone_count(), 0);
    EXPECT_EQ(device().service<ce::LineService>().open_line_count(), 0);
    WriteProfile(u"Ring", "RingVolume=20\r\n");

    RunProfilix(u"Ring");

    // A phone has one owner at a time, so a leftover owner would keep Profilix from setting the
    // volume. 20 percent is level 1, well away from the level 4 the speaker starts with.
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), kLevel1);
}

} // namespace
} // namespace profilix::testing
