#pragma once
// Boots a phone in a temporary root with a manual clock, so tests start programs, wait until the
// device is idle, move time on, inject stylus and keys, and read the screen, registry, files and the
// stand-ins' message log.

#include "device/Phone.h"
#include "device/console/Console.h"
#include "platform/gdi/Surface.h"
#include "tests/common/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace travona::testing {

// A temporary folder that removes itself.
// 2009-03-07 10:00:00, a Saturday.
ce::SYSTEMTIME DefaultStartTime();

class DeviceFixture : public ::testing::Test {
protected:
    // The boot that SetUp does; a test class overrides these to change it.
    virtual std::pair<int, int> Screen() const { return {240, 320}; }
    virtual ce::SYSTEMTIME StartTime() const { return DefaultStartTime(); }
    virtual bool StartUp() const { return false; } // the StartUp folder's programs
    virtual bool BootShell() const { return true; }
    // Program images only the tests have; registered before boot.
    virtual void RegisterTestImages(ce::Device&) {}

    void SetUp() override;
    void TearDown() override;

    Phone& phone() { return *m_phone; }
    ce::Device& device() { return m_phone->device(); }
    const std::filesystem::path& root() const { return m_root.path(); }
    // Ends every process and boots again on the same root: what is on disk survives.
    void Reboot();

    // Puts an image file naming a registered image at a device path.
    void InstallImage(const std::u16string& devicePath, const std::string& imageName);

    std::shared_ptr<ce::Process> Start(const std::u16string& exe, const std::u16string& args = u"");
    // Waits (host time) for the process to end; its exit code, or nothing on time-out.
    std::optional<ce::DWORD> WaitExit(ce::Process& process, std::chrono::milliseconds limit = std::chrono::seconds(30));
    void Idle();
    void Advance(std::uint64_t ms);

    // One console command as a script gives it; fails the test when it fails. Returns its answer.
    std::string Console(const std::string& line);

    std::vector<std::string> Messages();
    ce::Surface Shot();
    std::filesystem::path HostPath(const std::u16string& devicePath);
    std::string ReadFile(const std::u16string& devicePath);
    void WriteFile(const std::u16string& devicePath, const std::string& bytes);

    std::optional<ce::DWORD> RegDword(ce::HKEY root, const std::u16string& key, const std::u16string& name);
    std::optional<std::u16string> RegString(ce::HKEY root, const std::u16string& key, const std::u16string& name);
    void SetRegDword(ce::HKEY root, const std::u16string& key, const std::u16string& name, ce::DWORD value);
    void SetRegString(ce::HKEY root, const std::u16string& key, const std::u16string& name, const std::u16string& value);

private:
    void Boot();

    TempRoot m_root;
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<travona::Console> m_console;
};

} // namespace travona::testing
