/*
 * Prepares a phone with the stock sound registry, runs Profilix.exe on it and gives access to the
 * device states that profiles touch. A test sets up states and writes its profile first, then
 * calls RunProfilix, which empties the message log, starts the program, moves device time on until
 * it ends and returns the messages logged meanwhile. The volume, radio and Bluetooth helpers talk
 * to the device's services directly, so they show the real state even where the registry says
 * something else.
 */
#include "tests/profiles/ProfilixFixture.h"

#include "device/stock/PhoneDefaults.h"
#include "device/stock/StandInLog.h"

#include "platform/services/bluetooth/BluetoothService.h"
#include "platform/services/telephony/LineService.h"
#include "platform/services/phone/PhoneService.h"
#include "platform/services/sound/WaveOutService.h"

#include <fstream>
#include <sstream>

namespace profilix::testing {

namespace {
constexpr const char16_t* kProfilesFolder = u"\\Program Files\\Travona\\profiles\\";
constexpr std::uint64_t kPollMs = 200;
constexpr int kMostPolls = 10;
} // namespace

void ProfilixFixture::SetUp() {
    DeviceFixture::SetUp();
    travona::SeedPhoneRegistry(device());
}

void ProfilixFixture::WriteProfile(const std::u16string& name, const std::string& text) {
    WriteFile(kProfilesFolder + name, text);
}

void ProfilixFixture::InstallExampleProfile(const std::string& name) {
    // Binary mode keeps the line ends of the file as they are, so the profile on the phone is the
    // same byte for byte.
    std::ifstream in(std::filesystem::path(TRAVONA_DATA_DIR) / "profiles" / name, std::ios::binary);
    ASSERT_TRUE(in) << "no example profile " << name;
    std::stringstream text;
    text << in.rdbuf();
    // Widens the name one char at a time, which is right for ASCII names only.
    WriteProfile(std::u16string(name.begin(), name.end()), text.str());
}

std::vector<std::string> ProfilixFixture::RunProfilix(const std::u16string& commandLine) {
    // Lets messages from earlier steps arrive before the log is emptied, or they would be counted
    // as this run's.
    Idle();
    device().service<travona::StandInLog>().Clear();
    std::shared_ptr<ce::Process> process = Start(u"Profilix.exe", commandLine);
    if (!process)
        return {};
    // The main thread looks at its worker every 200 ms of device time.
    for (int poll = 0; poll < kMostPolls && !WaitExit(*process, std::chrono::milliseconds(0)); ++poll) {
        // The worker gets to finish first; the step in time then lets the main thread notice it.
        // Ten rounds allow 2000 ms of device time.
        Idle();
        Advance(kPollMs);
    }
    EXPECT_EQ(WaitExit(*process), 0u);
    Idle();
    return Messages();
}

ce::DWORD ProfilixFixture::WaveVolume() {
    return device().service<ce::WaveOutService>().volume();
}

ce::DWORD ProfilixFixture::PhoneVolume(ce::DWORD hookSwitchDev) {
    return device().service<ce::PhoneService>().volume(hookSwitchDev);
}

std::optional<ce::DWORD> ProfilixFixture::Radio() {
    return device().service<ce::LineService>().equipment_state();
}

void ProfilixFixture::SetRadio(bool present, bool on) {
    using Radio = ce::LineService::Radio;
    // Without a radio the second argument has no effect.
    device().service<ce::LineService>().set_radio(!present ? Radio::Absent : on ? Radio::On : Radio::Off);
}

ce::DWORD ProfilixFixture::Bluetooth() {
    return device().service<ce::BluetoothService>().mode();
}

void ProfilixFixture::SetBluetooth(ce::DWORD mode) {
    device().service<ce::BluetoothService>().set_mode(mode);
}

} // namespace profilix::testing
