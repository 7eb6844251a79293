/*
 * Points hardware buttons at other programs through registry values and puts them back. The
 * shell's keys under HKEY_LOCAL_MACHINE hold what a press does now; a key of the same name under
 * HKEY_CURRENT_USER holds what AssignButton found before its first change. AssignButton therefore
 * saves before it overwrites, and ResetButton looks at that copy before it falls back on the
 * button's own key. Keys are read and written through OpenKey, so an early return closes them.
 */
#include "tasks/ButtonAssignment.h"

#include "platform/kernel/Strings.h"
#include "platform/registry/RegistryApi.h"

#include <utility>

namespace taskwarden {

namespace {

constexpr std::size_t kMaxKeyNameChars = 260;
constexpr const char16_t* kIconValue = u"Icon";
constexpr const char16_t* kNameValue = u"Name";
constexpr const char16_t* kDefaultValue = u"Default";
constexpr const char16_t* kResetValue = u"ResetCmd";
// Where a button's own name and icon wait while it starts another program.
constexpr const char16_t* kSavedButtonsKey = u"Software\\Halvora\\Travona\\Taskwarden\\Hard Buttons\\";
constexpr const char16_t* kOwnIconIndex = u",0";

// A key open for the life of the object.
class OpenKey {
public:
    OpenKey(ce::HKEY root, const std::u16string& path, ce::REGSAM access) {
        // A failed open leaves a null handle, which the bool operator reports and the destructor
        // skips; callers test it before they read or write.
        if (ce::RegOpenKeyEx(root, path.c_str(), 0, access, &m_key) != ce::ERROR_SUCCESS)
            m_key = {};
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() {
        if (m_key)
            ce::RegCloseKey(m_key);
    }
    explicit operator bool() const { return static_cast<bool>(m_key); }
    ce::HKEY get() const { return m_key; }

    std::optional<std::u16string> ReadString(const char16_t* name) const {
        ce::DWORD type = 0, size = 0;
        // The first call only asks for type and size; a value of another type counts as missing.
        if (ce::RegQueryValueEx(m_key, name, nullptr, &type, nullptr, &size) != ce::ERROR_SUCCESS || type != ce::REG_SZ)
            return std::nullopt;
        // One character more than the stored size leaves a terminator even when the value was
        // stored without one; the resize below then cuts at the first null.
        std::u16string text(size / sizeof(char16_t) + 1, u'\0');
        size = static_cast<ce::DWORD>(text.size() * sizeof(char16_t));
        if (ce::RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<ce::BYTE*>(text.data()), &size) !=
            ce::ERROR_SUCCESS)
            return std::nullopt;
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        return text;
    }
    bool WriteString(const char16_t* name, const std::u16string& text) const {
        // The size counts the terminating null, as REG_SZ expects: "OK" is written as 6 bytes.
        return ce::RegSetValueEx(m_key, name, 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(text.c_str()),
                                 static_cast<ce::DWORD>((text.size() + 1) * sizeof(char16_t))) == ce::ERROR_SUCCESS;
    }

private:
    ce::HKEY m_key;
};

std::u16string SavedKeyPath(const std::u16string& keyName) { return kSavedButtonsKey + keyName; }

} // namespace

std::vector<std::u16string> ListButtonKeys() {
    std::vector<std::u16string> names;
    const OpenKey keys(ce::HKEY_LOCAL_MACHINE, kButtonKeysPath, ce::KEY_READ);
    if (!keys)
        return names;
    ce::DWORD count = 0;
    if (ce::RegQueryInfoKey(keys.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) != ce::ERROR_SUCCESS)
        return names;
    names.resize(count);
    for (ce::DWORD i = 0; i < count; ++i) {
        char16_t buffer[kMaxKeyNameChars + 1] = {};
        // RegEnumKeyEx takes the buffer size in characters, terminator included, and overwrites it
        // with the name's length, so it is set afresh for each key.
        ce::DWORD size = kMaxKeyNameChars + 1;
        // A key that cannot be enumerated keeps an empty name in the list.
        if (ce::RegEnumKeyEx(keys.get(), i, buffer, &size, nullptr, nullptr, nullptr, nullptr) == ce::ERROR_SUCCESS)
            names[i] = buffer;
    }
    // Each place against every later one, exchanged when it sorts after it.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (ce::CompareIgnoringCase(names[i], names[j]) > 0)
                std::swap(names[i], names[j]);
    return names;
}

std::u16string ButtonKeyPath(const std::u16string& keyName) {
    return std::u16string(kButtonKeysPath) + u"\\" + keyName;
}

std::optional<ButtonRecord> ReadButton(const std::u16string& keyPath) {
    const OpenKey key(ce::HKEY_LOCAL_MACHINE, keyPath, ce::KEY_READ);
    if (!key)
        return std::nullopt;
    ButtonRecord record;
    record.icon = key.ReadString(kIconValue).value_or(u"");
    record.name = key.ReadString(kNameValue).value_or(u"");
    record.command = key.ReadString(kDefaultValue).value_or(u"");
    record.resetCommand = key.ReadString(kResetValue).value_or(u"");
    return record;
}

bool ButtonStarts(const ButtonRecord& record, const std::u16string& programPath) {
    // Without the first test, a button that has no command would match an empty path.
    return !programPath.empty() && ce::EqualIgnoringCase(record.command, programPath);
}

bool AssignButton(const std::u16string& keyName, const std::u16string& name, const std::u16string& programPath) {
    if (keyName.empty() || programPath.empty())
        return false;
    const OpenKey key(ce::HKEY_LOCAL_MACHINE, ButtonKeyPath(keyName), ce::KEY_READ | ce::KEY_WRITE);
    if (!key)
        return false;
    const std::u16string command = key.ReadString(kDefaultValue).value_or(u"");
    // The button already starts this program: its name and icon stay as they are, and the program
    // is not saved as the button's own.
    if (ce::EqualIgnoringCase(command, programPath))
        return true;
    // The button's own program, name and icon are kept once, from before its first assignment.
    ce::HKEY saved;
    ce::DWORD disposition = 0;
    if (ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, SavedKeyPath(keyName).c_str(), 0, nullptr, 0, ce::KEY_ALL_ACCESS,
                           nullptr, &saved, &disposition) != ce::ERROR_SUCCESS)
        return false;
    // This call only makes sure that the key exists; it is opened again as an OpenKey so that each
    // return below closes it.
    ce::RegCloseKey(saved);
    const OpenKey savedKey(ce::HKEY_CURRENT_USER, SavedKeyPath(keyName), ce::KEY_READ | ce::KEY_WRITE);
    if (!savedKey)
        return false;
    // Only values not yet saved are written. When a button that started A is given to B and then
    // to C, the second call finds A saved and leaves it, though "Default" now reads B. A value the
    // button lacks is saved as empty text, which from then on counts as saved.
    for (const char16_t* value : {kDefaultValue, kNameValue, kIconValue})
        if (!savedKey.ReadString(value))
            if (!savedKey.WriteString(value, key.ReadString(value).value_or(u"")))
                return false;
    // `command` was read before "Default" is overwritten below, so an empty "ResetCmd" receives
    // the program the button started until now.
    if (key.ReadString(kResetValue).value_or(u"").empty() && !key.WriteString(kResetValue, command))
        return false;
    return key.WriteString(kDefaultValue, programPath) && key.WriteString(kNameValue, name) &&
           key.WriteString(kIconValue, programPath + kOwnIconIndex);
}

bool ResetButton(const std::u16string& keyName) {
    if (keyName.empty())
        return false;
    const OpenKey key(ce::HKEY_LOCAL_MACHINE, ButtonKeyPath(keyName), ce::KEY_READ | ce::KEY_WRITE);
    if (!key)
        return false;
    // A missing saved key is no error: the program then comes from "ResetCmd", and name and icon
    // stay unchanged.
    const OpenKey saved(ce::HKEY_CURRENT_USER, SavedKeyPath(keyName), ce::KEY_READ);
    // What the button started before Taskwarden gave it away, else the phone's own program for it.
    std::u16string command = saved ? saved.ReadString(kDefaultValue).value_or(u"") : u"";
    if (command.empty())
        command = key.ReadString(kResetValue).value_or(u"");
    // With no program to give back, nothing is written and the saved key stays.
    if (command.empty() || !key.WriteString(kDefaultValue, command))
        return false;
    if (saved)
        for (const char16_t* value : {kNameValue, kIconValue})
            if (const auto text = saved.ReadString(value))
                key.WriteString(value, *text);
    ce::RegDeleteKey(ce::HKEY_CURRENT_USER, SavedKeyPath(keyName).c_str());
    return true;
}

} // namespace taskwarden
