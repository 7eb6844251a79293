/*
 * Runs a test on a simulated phone of its own. SetUp collects the options from the class's hooks,
 * makes the phone and boots it; Reboot makes another from the same options. The helpers then work
 * through the device, its files, its registry or the console. A failed EXPECT is recorded without
 * ending the test, so a helper can still return null or an empty value after one.
 */
#include "tests/common/DeviceFixture.h"

#include "device/console/Console.h"
#include "device/stock/StandInLog.h"
#include "platform/kernel/FileSystem.h"
#include "platform/registry/RegistryApi.h"
#include "platform/user/Screen.h"

#include <fstream>
#include <random>
#include <sstream>

namespace travona::testing {

ce::SYSTEMTIME DefaultStartTime() {
    ce::SYSTEMTIME t;
    t.wYear = 2009;
    t.wMonth = 3;
    t.wDay = 7;
    t.wDayOfWeek = 6;
    t.wHour = 10;
    return t;
}

// The virtual hooks are asked here and not in a constructor, where a derived class's overrides
// would not yet be reached.
void DeviceFixture::SetUp() {
    Phone::Options options;
    options.root = root();
    options.clock = ce::ClockMode::Manual;
    options.local_time = StartTime();
    options.screen = Screen();
    options.start_up = StartUp();
    // The hook holds this fixture, which outlives the phones it owns.
    options.extra_images = [this](ce::Device& d) { RegisterTestImages(d); };
    m_phone = std::make_unique<Phone>(options);
    Boot();
}

// With BootShell false the phone exists but is not booted; the console is made either way.
void DeviceFixture::Boot() {
    if (BootShell())
        m_phone->Boot();
    m_console = std::make_unique<travona::Console>(*m_phone);
}

void DeviceFixture::TearDown() {
    // The console was made over the phone, so it goes first.
    m_console.reset();
    m_phone.reset();
}

void DeviceFixture::Reboot() {
    m_console.reset();
    // A copy, to be used after the phone is gone. The old phone is destroyed before the next is
    // made; assigning directly would build the new one on the root while the old still lived.
    Phone::Options options = m_phone->options();
    m_phone.reset();
    m_phone = std::make_unique<Phone>(options);
    Boot();
}

void DeviceFixture::InstallImage(const std::u16string& devicePath, const std::string& imageName) {
    WriteFile(devicePath, "TRAVONA-IMAGE " + imageName + "\r\n");
}

std::shared_ptr<ce::Process> DeviceFixture::Start(const std::u16string& exe, const std::u16string& args) {
    ce::DWORD error = 0;
    auto process = m_phone->Start(exe, args, &error);
    EXPECT_TRUE(process) << "cannot start program, error " << error;
    return process;
}

// On time-out nothing is returned and the test is not failed; the caller must check.
std::optional<ce::DWORD> DeviceFixture::WaitExit(ce::Process& process, std::chrono::milliseconds limit) {
    if (!device().WaitProcessExit(process, limit))
        return std::nullopt;
    device().WaitIdle();
    return device().ExitCodeOf(process);
}

void DeviceFixture::Idle() { EXPECT_TRUE(device().WaitIdle()) << "the device did not become idle"; }

void DeviceFixture::Advance(std::uint64_t ms) { device().Advance(ms); }

std::string DeviceFixture::Console(const std::string& line) {
    // Inside the class the bare name Console means this method, so the type needs its namespace.
    auto words = travona::Console::SplitLine(line);
    EXPECT_TRUE(words) << line;
    if (!words)
        return {};
    ConsoleResult result = m_console->Execute(*words);
    EXPECT_TRUE(result.ok) << line << ": " << result.text;
    return result.text;
}

std::vector<std::string> DeviceFixture::Messages() { return device().service<StandInLog>().Lines(); }

ce::Surface DeviceFixture::Shot() { return ce::ComposeScreen(device()); }

// MayCreate lets the path name a file that does not exist yet, as WriteFile needs.
std::filesystem::path DeviceFixture::HostPath(const std::u16string& devicePath) {
    auto path = device().files().Resolve(devicePath, ce::FileSystem::ResolveMode::MayCreate);
    EXPECT_TRUE(path);
    return path.value_or(std::filesystem::path());
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string DeviceFixture::ReadFile(const std::u16string& devicePath) {
    std::ifstream in(HostPath(devicePath), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void DeviceFixture::WriteFile(const std::u16string& devicePath, const std::string& bytes) {
    const auto path = HostPath(devicePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::optional<ce::DWORD> DeviceFixture::RegDword(ce::HKEY root, const std::u16string& key, const std::u16string& name) {
    ce::Device::HostScope scope(device());
    ce::HKEY opened;
    if (ce::RegOpenKeyEx(root, key.c_str(), 0, 0, &opened) != ce::ERROR_SUCCESS)
        return std::nullopt;
    ce::DWORD value = 0;
    ce::DWORD size = sizeof value;
    ce::DWORD type = 0;
    const auto result = ce::RegQueryValueEx(opened, name.c_str(), nullptr, &type, reinterpret_cast<ce::BYTE*>(&value), &size);
    // Closed before the result is looked at, so neither return below leaves the key open.
    ce::RegCloseKey(opened);
    if (result != ce::ERROR_SUCCESS || type != ce::REG_DWORD)
        return std::nullopt;
    return value;
}

std::optional<std::u16string> DeviceFixture::RegString(ce::HKEY root, const std::u16string& key, const std::u16string& name) {
    ce::Device::HostScope scope(device());
    ce::HKEY opened;
    if (ce::RegOpenKeyEx(root, key.c_str(), 0, 0, &opened) != ce::ERROR_SUCCESS)
        return std::nullopt;
    char16_t text[1024] = {};
    // One character is held back: 1023 fit, and a longer value gives nothing.
    ce::DWORD size = sizeof text - sizeof(char16_t);
    ce::DWORD type = 0;
    const auto result = ce::RegQueryValueEx(opened, name.c_str(), nullptr, &type, reinterpret_cast<ce::BYTE*>(text), &size);
    ce::RegCloseKey(opened);
    if (result != ce::ERROR_SUCCESS || type != ce::REG_SZ)
        return std::nullopt;
    // size counts bytes, with the terminator when one is stored: "abc" then comes as 8 bytes, 4
    // characters, and the loop takes the zero off.
    std::u16string value(text, size / sizeof(char16_t));
    while (!value.empty() && value.back() == 0)
        value.pop_back();
    return value;
}

void DeviceFixture::SetRegDword(ce::HKEY root, const std::u16string& key, const std::u16string& name, ce::DWORD value) {
    ce::Device::HostScope scope(device());
    ce::HKEY opened;
    ce::DWORD disposition = 0;
    // A failed ASSERT_EQ leaves this method only; the calling test goes on.
    ASSERT_EQ(ce::RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, 0, nullptr, &opened, &disposition), ce::ERROR_SUCCESS);
    ce::RegSetValueEx(opened, name.c_str(), 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&value), sizeof value);
    ce::RegCloseKey(opened);
}

void DeviceFixture::SetRegString(ce::HKEY root, const std::u16string& key, const std::u16string& name,
                                 const std::u16string& value) {
    ce::Device::HostScope scope(device());
    ce::HKEY opened;
    ce::DWORD disposition = 0;
    ASSERT_EQ(ce::RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, 0, nullptr, &opened, &disposition), ce::ERROR_SUCCESS);
    // The terminator is stored too: "abc" takes (3 + 1) * 2 = 8 bytes.
    ce::RegSetValueEx(opened, name.c_str(), 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(value.c_str()),
                      static_cast<ce::DWORD>((value.size() + 1) * sizeof(char16_t)));
    ce::RegCloseKey(opened);
}

} // namespace travona::testing
