/*
 * Stores messages as numbered registry subkeys beside a count, and reads them back in number
 * order. Adding a message writes its subkey first and raises the count last, which makes the count
 * the point where the message becomes visible. Reading trusts the count as an upper limit and
 * stops early at a missing subkey. Times travel as fixed-width text, so formatting and parsing
 * must keep the same layout.
 */
#include "device/stock/MessagingInbox.h"

#include "platform/registry/RegistryApi.h"

#include <cstdio>
#include <optional>
#include <string>

namespace travona::stock {

namespace {

constexpr const char16_t* kFromValue = u"From";
constexpr const char16_t* kTextValue = u"Text";
constexpr const char16_t* kReceivedValue = u"Received";

// Widens byte by byte, which is right for the digits and timestamps it is given here but not for
// text beyond ASCII.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string FormatTime(const ce::SYSTEMTIME& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
    return Ascii(buffer);
}

// All six fields must be read, otherwise the time stays all zero. The weekday and the milliseconds
// are not in the text and stay zero as well.
ce::SYSTEMTIME ParseTime(const std::u16string& text) {
    const std::string narrow(text.begin(), text.end());
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    ce::SYSTEMTIME t{};
    if (std::sscanf(narrow.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u", &y, &mo, &d, &h, &mi, &s) == 6) {
        t.wYear = static_cast<ce::WORD>(y);
        t.wMonth = static_cast<ce::WORD>(mo);
        t.wDay = static_cast<ce::WORD>(d);
        t.wHour = static_cast<ce::WORD>(h);
        t.wMinute = static_cast<ce::WORD>(mi);
        t.wSecond = static_cast<ce::WORD>(s);
    }
    return t;
}

bool SetString(ce::HKEY key, const char16_t* name, const std::u16string& value) {
    // The size is in bytes and includes the terminator: "Hi" is stored as 6 bytes.
    return ce::RegSetValueEx(key, name, 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(value.c_str()),
                             static_cast<ce::DWORD>((value.size() + 1) * sizeof(char16_t))) == ce::ERROR_SUCCESS;
}

std::u16string GetString(ce::HKEY key, const char16_t* name) {
    ce::DWORD type = 0;
    ce::DWORD size = 0;
    // The first query has no buffer and asks only for the type and the size; the second fetches
    // the text.
    if (ce::RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ce::ERROR_SUCCESS || type != ce::REG_SZ)
        return {};
    // One unit more than reported keeps room for a terminator: 6 bytes give a buffer of 4 units.
    // The string is then cut at its first zero.
    std::u16string value(size / sizeof(char16_t) + 1, u'\0');
    size = static_cast<ce::DWORD>(value.size() * sizeof(char16_t));
    if (ce::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<ce::BYTE*>(value.data()), &size) !=
        ce::ERROR_SUCCESS)
        return {};
    value.resize(value.find(u'\0') == std::u16string::npos ? value.size() : value.find(u'\0'));
    return value;
}

// A missing count, or one of another type, reads as 0, so the first message gets number 1.
ce::DWORD Count(ce::HKEY inbox) {
    ce::DWORD count = 0;
    ce::DWORD size = sizeof count;
    ce::DWORD type = 0;
    if (ce::RegQueryValueEx(inbox, kInboxCountValue, nullptr, &type, reinterpret_cast<ce::BYTE*>(&count), &size) !=
            ce::ERROR_SUCCESS ||
        type != ce::REG_DWORD)
        return 0;
    return count;
}

} // namespace

bool AddInboxMessage(const InboxMessage& message) {
    ce::HKEY inbox;
    if (ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, kInboxKey, 0, nullptr, 0, 0, nullptr, &inbox, nullptr) !=
        ce::ERROR_SUCCESS)
        return false;
    const ce::DWORD count = Count(inbox) + 1;
    ce::HKEY entry;
    // Creating a key that exists opens it. If writing message 3 fails, the count stays 2, and the
    // next message takes number 3 again and overwrites what was left there.
    bool written = ce::RegCreateKeyEx(inbox, Ascii(std::to_string(count)).c_str(), 0, nullptr, 0, 0, nullptr,
                                      &entry, nullptr) == ce::ERROR_SUCCESS;
    if (written) {
        written = SetString(entry, kFromValue, message.from) && SetString(entry, kTextValue, message.text) &&
                  SetString(entry, kReceivedValue, FormatTime(message.received));
        ce::RegCloseKey(entry);
    }
    // The count goes up only over a whole message, so a reader never meets half of one.
    written = written && ce::RegSetValueEx(inbox, kInboxCountValue, 0, ce::REG_DWORD,
                                           reinterpret_cast<const ce::BYTE*>(&count), sizeof count) == ce::ERROR_SUCCESS;
    ce::RegCloseKey(inbox);
    return written;
}

std::vector<InboxMessage> InboxMessages() {
    std::vector<InboxMessage> messages;
    ce::HKEY inbox;
    if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, kInboxKey, 0, 0, &inbox) != ce::ERROR_SUCCESS)
        return messages;
    const ce::DWORD count = Count(inbox);
    // The messages are numbered without gaps; the first one missing ends the inbox, whatever the count says.
    for (ce::DWORD i = 1; i <= count; ++i) {
        ce::HKEY entry;
        if (ce::RegOpenKeyEx(inbox, Ascii(std::to_string(i)).c_str(), 0, 0, &entry) != ce::ERROR_SUCCESS)
            break;
        // A value that cannot be read gives an empty text or a zero time; the message itself is
        // still listed.
        messages.push_back(InboxMessage{GetString(entry, kFromValue), GetString(entry, kTextValue),
                                        ParseTime(GetString(entry, kReceivedValue))});
        ce::RegCloseKey(entry);
    }
    ce::RegCloseKey(inbox);
    return messages;
}

} // namespace travona::stock
