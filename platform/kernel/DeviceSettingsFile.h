#pragma once
// The device settings file, "device.ini" in the device root: one `key=value` line each, for the
// screen ("screen=240x320") and the ANSI code page ("codepage=1252"). Lines this version does not know
// are kept when the file is written again, so a newer root survives an older emulator.

#include "platform/kernel/Device.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ce {

class DeviceSettingsFile {
  public:
    static constexpr const char* FILE_NAME = "device.ini";

    explicit DeviceSettingsFile(std::filesystem::path file) : m_path(std::move(file)) {}
    static DeviceSettingsFile InRoot(const std::filesystem::path& root) {
        return DeviceSettingsFile(root / FILE_NAME);
    }

    // False when the file is missing or cannot be read; the entries are then empty.
    bool Load();
    // Writes a new file and renames it over the old one, so a crash never leaves half a file.
    bool Save() const;

    std::optional<std::string> value(std::string_view key) const;
    void set_value(std::string_view key, std::string value);

    // The settings the entries give; a missing or malformed entry keeps its default.
    DeviceSettings settings() const;
    void set_settings(const DeviceSettings& settings);

    // "240x320" into width and height, each 1..MAX_SCREEN_SIDE.
    static std::optional<std::pair<int, int>> ParseScreen(std::string_view text);
    static constexpr int MAX_SCREEN_SIDE = 4096;

  private:
    std::filesystem::path m_path;
    std::vector<std::pair<std::string, std::string>> m_entries; // in file order
};

// The settings of the device root `root`, defaults where the file says nothing.
DeviceSettings LoadDeviceSettings(const std::filesystem::path& root);
// Writes them, keeping the other lines of the file. False when the file cannot be written.
bool SaveDeviceSettings(const std::filesystem::path& root, const DeviceSettings& settings);

} // namespace ce
