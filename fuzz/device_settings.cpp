// The device settings file sits in the device root, where a person edits it by hand. Whatever its
// bytes, loading it must end without fault and give settings the device can boot with, and writing
// the file back must keep what it says.

#include "fuzz/ScratchRoot.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/DeviceSettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ce::DeviceSettings;
using ce::DeviceSettingsFile;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool Same(const DeviceSettings& a, const DeviceSettings& b) {
    return a.screen_width == b.screen_width && a.screen_height == b.screen_height &&
           a.code_page == b.code_page;
}

bool Bootable(const DeviceSettings& s) {
    const auto fits = [](int side) { return side >= 1 && side <= DeviceSettingsFile::MAX_SCREEN_SIDE; };
    return fits(s.screen_width) && fits(s.screen_height) && ce::IsValidCodePage(s.code_page);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ScratchRoot root("device-settings");
    {
        std::ofstream out(root.path() / DeviceSettingsFile::FILE_NAME, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DeviceSettingsFile file = DeviceSettingsFile::InRoot(root.path());
    Require(file.Load());
    const DeviceSettings read = file.settings();
    Require(Bootable(read));

    // Written back untouched, the file must say the same.
    Require(file.Save());
    DeviceSettingsFile again = DeviceSettingsFile::InRoot(root.path());
    Require(again.Load());
    Require(Same(again.settings(), read));
    for (const char* key : {"screen", "codepage"})
        Require(again.value(key) == file.value(key));

    // Settings stored over whatever the file held must read back as stored.
    again.set_settings(read);
    Require(Same(again.settings(), read));
    Require(again.Save());
    Require(Same(ce::LoadDeviceSettings(root.path()), read));
    return 0;
}
