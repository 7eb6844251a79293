/*
 * Keeps the application buttons' assignments in the registry and reads them back. Seeding goes
 * through the registry object directly and writes a fixed table, one key per button, but only
 * where the parent key does not exist yet. Looking up a button's command goes through the registry
 * API instead and builds the same key path, so both sides depend on ButtonKeyName for the name.
 */
#include "device/stock/HardwareButtons.h"

#include "platform/kernel/FileApi.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryApi.h"
#include "platform/user/User.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace travona::stock {

namespace {

struct StockButton {
    ce::UINT key;
    std::u16string_view name;
    std::u16string_view icon;
    std::u16string_view command;
};

// The stock assignments, as a phone leaves its factory: each button opens its program's Start menu
// shortcut, and the icons come from the libraries those programs' icons live in.
constexpr std::array kStockButtons = {
    StockButton{0xC1, u"Messaging", u"\\Windows\\shellres.dll,-8201", u"\\Windows\\Start Menu\\Programs\\Messaging.lnk"},
    StockButton{0xC2, u"Calendar", u"\\Windows\\outres.dll,-10002", u"\\Windows\\Start Menu\\Programs\\Calendar.lnk"},
    StockButton{0xC3, u"Contacts", u"\\Windows\\outres.dll,-10000", u"\\Windows\\Start Menu\\Programs\\Contacts.lnk"},
    StockButton{0xC4, u"Internet Explorer", u"\\Windows\\shellres.dll,-8202",
                u"\\Windows\\Start Menu\\Programs\\Internet Explorer.lnk"},
    StockButton{0xC5, u"Windows Media", u"\\Windows\\shellres.dll,-8203",
                u"\\Windows\\Start Menu\\Programs\\Windows Media.lnk"},
};

ce::RegistryValue String(std::u16string_view text) {
    // A REG_SZ value holds its terminator as part of the data, so "Calendar" takes 9 units, 18
    // bytes.
    const std::u16string terminated = std::u16string(text) + u'\0';
    ce::RegistryValue result{ce::REG_SZ, std::vector<ce::BYTE>(terminated.size() * sizeof(char16_t))};
    std::memcpy(result.data.data(), terminated.data(), result.data.size());
    return result;
}

std::u16string KeyPath(ce::UINT virtualKey) {
    return std::u16string(kShellKeysPath) + u'\\' + ButtonKeyName(virtualKey);
}

} // namespace

std::u16string ButtonKeyName(ce::UINT virtualKey) {
    // The phone's shell writes the Windows-key flag of its key tables ("40") before the key.
    char name[8];
    // The mask keeps the key to two digits, so the name is four characters and fits the buffer
    // with its terminator: 0xC1 gives "40C1".
    std::snprintf(name, sizeof name, "40%02X", virtualKey & 0xFF);
    return std::u16string(name, name + std::strlen(name));
}

void SeedHardwareButtons(ce::Registry& registry) {
    ce::HKEY existing{};
    // The parent key alone decides. Once it exists, nothing is written, so a single button key
    // that was removed later does not come back.
    if (registry.OpenKey(ce::HKEY_LOCAL_MACHINE, kShellKeysPath, existing) == ce::ERROR_SUCCESS) {
        registry.CloseKey(existing);
        return;
    }
    for (const StockButton& button : kStockButtons) {
        ce::HKEY key{};
        ce::DWORD disposition = 0;
        // A key that cannot be created costs that button alone; the loop goes on with the next.
        if (registry.CreateKey(ce::HKEY_LOCAL_MACHINE, KeyPath(button.key), key, disposition) != ce::ERROR_SUCCESS)
            continue;
        registry.SetValue(key, u"Icon", String(button.icon));
        registry.SetValue(key, u"Name", String(button.name));
        // Both values start out equal; "ResetCmd" keeps the stock command when "Default" is
        // assigned anew.
        registry.SetValue(key, u"Default", String(button.command));
        registry.SetValue(key, u"ResetCmd", String(button.command));
        registry.CloseKey(key);
    }
}

std::optional<std::u16string> ButtonCommand(ce::UINT virtualKey) {
    ce::HKEY key{};
    if (ce::RegOpenKeyEx(ce::HKEY_LOCAL_MACHINE, KeyPath(virtualKey).c_str(), 0, 0, &key) != ce::ERROR_SUCCESS)
        return std::nullopt;
    std::u16string command(ce::MAX_PATH, u'\0');
    ce::DWORD type = 0;
    ce::DWORD size = static_cast<ce::DWORD>(command.size() * sizeof(char16_t));
    const ce::LONG read = ce::RegQueryValueEx(key, u"Default", nullptr, &type,
                                              reinterpret_cast<ce::BYTE*>(command.data()), &size);
    ce::RegCloseKey(key);
    if (read != ce::ERROR_SUCCESS || type != ce::REG_SZ)
        return std::nullopt;
    // The size comes back in bytes and may count the terminator, so the string is first cut to the
    // units read and then at its first zero: a stored "ab" with its terminator reports 6 bytes, is
    // cut to 3 units and ends as 2. An empty command counts as none.
    command.resize(std::min<std::size_t>(size / sizeof(char16_t), command.size()));
    command.resize(std::u16string_view(command.c_str()).size());
    if (command.empty())
        return std::nullopt;
    return command;
}

} // namespace travona::stock
