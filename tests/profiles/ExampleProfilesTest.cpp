// The three example profiles the suite installs, on a phone fresh out of the box.

#include "tests/profiles/ProfilixFixture.h"

namespace profilix::testing {
namespace {

// Installs the profiles after the base set-up, so every test starts with them in place and none
// applied.
class ExampleProfiles : public ProfilixFixture {
protected:
    void SetUp() override {
        ProfilixFixture::SetUp();
        for (const char* name : {"Normal", "Silent", "Meeting"})
            InstallExampleProfile(name);
    }
};

TEST_F(ExampleProfiles, SilentAnswersTheTodayItemAndTheTaskbar) {
    EXPECT_EQ(RunProfilix(u"Silent"), Lines({TaskbarMessage(2), kAppliedMessage}));
    // The mode stored in the registry is the same 2 that the taskbar message carries.
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kShellOverridesKey, u"Mode"), 2u);
}

TEST_F(ExampleProfiles, AFreshPhoneIsNormal) {
    // A leading # asks whether the phone matches the profile, and the bare name applies it.
    EXPECT_EQ(RunProfilix(u"#Normal"), Lines({kMatchesMessage}));
    EXPECT_EQ(RunProfilix(u"#Silent"), Lines({kDiffersMessage}));
    EXPECT_EQ(RunProfilix(u"#Meeting"), Lines({kDiffersMessage}));
}

TEST_F(ExampleProfiles, EachAppliedProfileChecksAsApplied) {
    // Normal comes last on purpose: a fresh phone already matches it, so it only proves something
    // after another profile has been applied.
    for (const char16_t* name : {u"Meeting", u"Silent", u"Normal"}) {
        RunProfilix(name);
        EXPECT_EQ(RunProfilix(u"#" + std::u16string(name)), Lines({kMatchesMessage}))
            << std::string(name, name + std::char_traits<char16_t>::length(name));
    }
}

TEST_F(ExampleProfiles, MeetingThenSilentThenNormalBringsTheStockVolumesBack) {
    RunProfilix(u"Meeting");
    RunProfilix(u"Silent");
    // Zero here shows that Silent really took effect, so the levels checked below must have been
    // brought back by Normal.
    EXPECT_EQ(WaveVolume(), 0u);

    EXPECT_EQ(RunProfilix(u"Normal"), Lines({TaskbarMessage(0), kAppliedMessage}));

    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kVolumeKey, u"Ringer"), kLevel4);
    EXPECT_EQ(WaveVolume(), kLevel4);
    EXPECT_EQ(PhoneVolume(ce::PHONEHOOKSWITCHDEV_SPEAKER), kLevel4);
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, kRingToneKey, u"Script"), u"apw3r");
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kSmsKey, u"Options"), 9u);
}

} // namespace
} // namespace profilix::testing
