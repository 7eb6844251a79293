#pragma once
// A phone with the stock sound settings, ready to run Profilix on profiles the test writes.

#include "tests/common/DeviceFixture.h"

#include "platform/services/phone/Phone.h"

#include <chrono>
#include <string>
#include <vector>

namespace profilix::testing {

inline constexpr const char16_t* kVolumeKey = u"ControlPanel\\Volume";
inline constexpr const char16_t* kShellOverridesKey = u"ControlPanel\\Notifications\\ShellOverrides";
inline constexpr const char16_t* kRingCategoryKey = u"ControlPanel\\SoundCategories\\Ring";
inline constexpr const char16_t* kRingToneKey = u"ControlPanel\\Sounds\\RingTone0";
inline constexpr const char16_t* kSmsKey =
    u"ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}";
inline constexpr const char16_t* kMmsKey =
    u"ControlPanel\\Notifications\\{C3465585-39EF-4c9b-B2A3-5558BF27BFB0}";
inline constexpr const char16_t* kVoiceMailKey =
    u"ControlPanel\\Notifications\\{A877D661-239C-47a7-9304-0D347F580408}";
inline constexpr const char16_t* kEmailKey =
    u"ControlPanel\\Notifications\\{A877D65A-239C-47a7-9304-0D347F580408}";

// Device volumes of the levels 0..5, both channels alike.
inline constexpr ce::DWORD kLevel1 = 0x33333333u;
inline constexpr ce::DWORD kLevel2 = 0x66666666u;
inline constexpr ce::DWORD kLevel3 = 0x99999999u;
inline constexpr ce::DWORD kLevel4 = 0xCCCCCCCCu;
inline constexpr ce::DWORD kLevel5 = 0xFFFFFFFFu;

// What the stand-ins received, one line per message, in order.
using Lines = std::vector<std::string>;

inline constexpr const char* kAppliedMessage = "lumidesk 1131 1 0";
inline constexpr const char* kMatchesMessage = "lumidesk 1131 0 0";
inline constexpr const char* kDiffersMessage = "lumidesk 1131 0 1";
inline std::string TaskbarMessage(int soundMode) {
    return "hhtaskbar 32768 523 " + std::to_string(soundMode);
}

class ProfilixFixture : public travona::testing::DeviceFixture {
protected:
    void SetUp() override;

    // Puts a profile file into the profiles folder beside Profilix.exe.
    void WriteProfile(const std::u16string& name, const std::string& text);
    // Copies one of the example profiles that the suite installs.
    void InstallExampleProfile(const std::string& name);
    // Runs Profilix with the command line to its end; what the stand-ins received meanwhile.
    std::vector<std::string> RunProfilix(const std::u16string& commandLine);

    ce::DWORD WaveVolume();
    ce::DWORD PhoneVolume(ce::DWORD hookSwitchDev);
    std::optional<ce::DWORD> Radio();
    void SetRadio(bool present, bool on);
    ce::DWORD Bluetooth();
    void SetBluetooth(ce::DWORD mode);
};

} // namespace profilix::testing
