/*
 * Reads the folder and the interval index from the registry and builds program paths from that
 * folder. A value that is missing or of the wrong type leaves its default in place.
 */
#include "scheduler/SchedulerSettings.h"

#include "platform/registry/RegistryApi.h"
#include "shared/WeatherContract.h"

#include <algorithm>
#include <vector>

namespace chimecart {

namespace {
constexpr std::u16string_view kDoubledBackslash = u"\\\\";
constexpr std::u16string_view kBackslash = u"\\";
} // namespace

SchedulerSettings SchedulerSettings::Read() {
    SchedulerSettings settings;
    ce::HKEY key;
    if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, travona::kLumideskKey, 0, ce::KEY_READ, &key) !=
        ce::ERROR_SUCCESS)
        return settings;

    std::vector<char16_t> folder(kMaxFolderUnits + 1);
    ce::DWORD type = 0;
    // The registry counts in bytes, so the size is converted here and divided back below.
    ce::DWORD size = static_cast<ce::DWORD>(folder.size() * sizeof(char16_t));
    if (ce::RegQueryValueEx(key, travona::kPathResValue, nullptr, &type,
                            reinterpret_cast<ce::BYTE*>(folder.data()), &size) == ce::ERROR_SUCCESS &&
        type == ce::REG_SZ) {
        std::u16string text(folder.data(), size / sizeof(char16_t));
        text.resize(std::min(text.find(u'\0'), kMaxFolderUnits));
        settings.folder = std::move(text);
    }

    ce::DWORD index = 0;
    // The first query overwrote the size with the folder's byte count, so it must be set again.
    size = sizeof index;
    if (ce::RegQueryValueEx(key, travona::kValueUpdateAutoValue, nullptr, &type,
                            reinterpret_cast<ce::BYTE*>(&index), &size) == ce::ERROR_SUCCESS &&
        type == ce::REG_DWORD)
        settings.intervalIndex = index;
    ce::RegCloseKey(key);
    return settings;
}

// Joins first and collapses pairs afterwards: "\Apps\" and "a.exe" give "\Apps\\a.exe", then
// "\Apps\a.exe". Pairs are taken from left to right without looking back, so three backslashes in
// a row become two.
std::u16string ProgramPath(const std::u16string& folder, const std::u16string& fileName) {
    const std::u16string joined = folder + std::u16string(kBackslash) + fileName;
    std::u16string path;
    for (std::size_t i = 0; i < joined.size();) {
        if (std::u16string_view(joined).substr(i, kDoubledBackslash.size()) == kDoubledBackslash) {
            path += kBackslash;
            i += kDoubledBackslash.size();
        } else {
            path += joined[i++];
        }
    }
    return path;
}

} // namespace chimecart
