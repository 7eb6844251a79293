/*
 * Starts from the default addresses and lets each usable registry text replace its own, so a
 * missing key or a bad value leaves that default in force.
 */
#include "weather/SkyfetchSettings.h"

#include "platform/registry/RegistryApi.h"
#include "shared/WeatherContract.h"

#include <vector>

namespace skyfetch {

namespace {

// An address longer than this is not an address of ours.
constexpr ce::DWORD kMaxValueUnits = 2048;

void ReadText(ce::HKEY key, const char16_t* name, std::u16string& value) {
    ce::DWORD type = 0;
    std::vector<char16_t> buffer(kMaxValueUnits + 1);
    // The size is in bytes and leaves out the buffer's last unit. A longer value makes the query
    // fail, and the default stays.
    ce::DWORD size = static_cast<ce::DWORD>(kMaxValueUnits * sizeof(char16_t));
    if (ce::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<ce::BYTE*>(buffer.data()), &size) !=
            ce::ERROR_SUCCESS ||
        type != ce::REG_SZ)
        return;
    std::u16string text(buffer.data(), size / sizeof(char16_t));
    // The stored size usually counts the closing zero: "ab" comes back as 6 bytes, 3 units, and is
    // cut here to 2.
    text.resize(text.find(u'\0') == std::u16string::npos ? text.size() : text.find(u'\0'));
    if (!text.empty())
        value = std::move(text);
}

} // namespace

SkyfetchSettings SkyfetchSettings::Read() {
    SkyfetchSettings settings;
    ce::HKEY key;
    if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, travona::kSkyfetchKey, 0, ce::KEY_READ, &key) !=
        ce::ERROR_SUCCESS)
        return settings;
    ReadText(key, travona::kSiteRootAValue, settings.siteRootA);
    ReadText(key, travona::kSiteRootBValue, settings.siteRootB);
    ReadText(key, travona::kPageHostAValue, settings.pageHostA);
    ReadText(key, travona::kImagePrefixAValue, settings.imagePrefixA);
    ce::RegCloseKey(key);
    return settings;
}

} // namespace skyfetch
