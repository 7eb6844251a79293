#include "tasks/SnapgrabSettings.h"

#include "platform/registry/RegistryApi.h"
#include "support/RegistryKey.h"

#include <vector>

namespace taskwarden {

namespace {

bool Succeeded(ce::LONG result) { return result == static_cast<ce::LONG>(ce::ERROR_SUCCESS); }

// The key opened for reading, never created, and closed when the read is over.
class KeyForReading {
public:
    KeyForReading() {
        if (!Succeeded(ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, 0, ce::KEY_READ, &m_key)))
            m_key = ce::HKEY{};
    }
    ~KeyForReading() {
        if (m_key)
            ce::RegCloseKey(m_key);
    }
    KeyForReading(const KeyForReading&) = delete;
    KeyForReading& operator=(const KeyForReading&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_key); }

    // Up to four bytes of the value, whatever its type, as the registry wrapper reads a number.
    void ReadNumber(const char16_t* name, ce::DWORD& value) const {
        ce::DWORD read = value;
        ce::DWORD size = sizeof(read);
        if (Succeeded(ce::RegQueryValueEx(m_key, name, nullptr, nullptr, reinterpret_cast<ce::BYTE*>(&read), &size)))
            value = read;
    }

    // The whole stored text, then cut: a longer value costs its tail, never the default or memory
    // beyond the page's buffer.
    void ReadText(const char16_t* name, std::u16string& value) const {
        ce::DWORD type = 0;
        ce::DWORD size = 0;
        if (!Succeeded(ce::RegQueryValueEx(m_key, name, nullptr, &type, nullptr, &size)) ||
            (type != ce::REG_SZ && type != ce::REG_EXPAND_SZ))
            return;
        std::vector<char16_t> buffer(size / sizeof(char16_t) + 1, u'\0');
        size = static_cast<ce::DWORD>((buffer.size() - 1) * sizeof(char16_t));
        if (!Succeeded(ce::RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<ce::BYTE*>(buffer.data()), &size)))
            return;
        value = CutSnapgrabText(std::u16string(buffer.data()));
    }

private:
    ce::HKEY m_key{};
};

} // namespace

std::u16string CutSnapgrabText(std::u16string text) {
    if (text.size() > SnapgrabSettings::kMaxTextChars)
        text.resize(SnapgrabSettings::kMaxTextChars);
    return text;
}

void LoadSnapgrabSettings(SnapgrabSettings& settings) {
    const KeyForReading key;
    if (!key)
        return;
    key.ReadNumber(travona::kPromptBeforeBeginningValue, settings.promptBeforeBeginning);
    key.ReadNumber(travona::kPromptWhenDoneValue, settings.promptWhenDone);
    key.ReadText(travona::kImageSaveFolderValue, settings.saveFolder);
    key.ReadText(travona::kNamePrefixValue, settings.namePrefix);
}

bool SaveSnapgrabSettings(const SnapgrabSettings& settings) {
    const support::RegistryKey key(travona::kScreenCaptureKey);
    // The first write makes the key; when it cannot, nothing is tried further.
    if (!key.WriteDword(travona::kPromptBeforeBeginningValue, settings.promptBeforeBeginning))
        return false;
    bool stored = key.WriteDword(travona::kPromptWhenDoneValue, settings.promptWhenDone);
    stored = key.WriteString(travona::kImageSaveFolderValue, CutSnapgrabText(settings.saveFolder)) && stored;
    return key.WriteString(travona::kNamePrefixValue, CutSnapgrabText(settings.namePrefix)) && stored;
}

} // namespace taskwarden
