/*
 * Reads and writes single registry values, either numbers or strings, below HKEY_CURRENT_USER. The
 * methods share no state: they build an OpenKey, make one registry call through it and let its
 * destructor close the key on whichever path they leave by. Reads check the stored type as well as
 * the status, so a value of the wrong type looks the same as a missing one.
 */
#include "profiles/PhoneRegistry.h"

#include "platform/registry/RegistryApi.h"

#include <vector>

namespace profilix {

namespace {

// An open key, closed when it goes.
class OpenKey {
public:
    // CreateMissing opens the key or makes it when absent; ExistingOnly fails on an absent key.
    // Both ask for full access, even for a read, so a key that refuses writing cannot be read
    // through here either.
    static std::optional<OpenKey> Open(const char16_t* path, CPhoneRegistry::KeyMode mode) {
        ce::HKEY key{};
        const ce::LONG status =
            mode == CPhoneRegistry::KeyMode::CreateMissing
                ? ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, path, 0, nullptr, ce::REG_OPTION_NON_VOLATILE,
                                     ce::KEY_ALL_ACCESS, nullptr, &key, nullptr)
                : ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, path, 0, ce::KEY_ALL_ACCESS, &key);
        if (status != static_cast<ce::LONG>(ce::ERROR_SUCCESS))
            return std::nullopt;
        return OpenKey(key);
    }
    // The source gives up its handle, so that just one of the two objects closes the key. Open
    // relies on this move to put its result into the optional.
    OpenKey(OpenKey&& other) noexcept : m_key(other.m_key) { other.m_key = ce::HKEY{}; }
    OpenKey& operator=(OpenKey&&) = delete;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() {
        if (m_key)
            ce::RegCloseKey(m_key);
    }
    ce::HKEY get() const { return m_key; }

private:
    explicit OpenKey(ce::HKEY key) : m_key(key) {}
    ce::HKEY m_key;
};

bool Succeeded(ce::LONG status) {
    return status == static_cast<ce::LONG>(ce::ERROR_SUCCESS);
}

} // namespace

std::optional<ce::DWORD> CPhoneRegistry::ReadDword(const char16_t* key, const char16_t* name) const {
    std::optional<OpenKey> open = OpenKey::Open(key, KeyMode::ExistingOnly);
    if (!open)
        return std::nullopt;
    ce::DWORD type = 0;
    ce::DWORD value = 0;
    ce::DWORD size = sizeof(value);
    if (!Succeeded(ce::RegQueryValueEx(open->get(), name, nullptr, &type, reinterpret_cast<ce::BYTE*>(&value),
                                       &size)))
        return std::nullopt;
    // The query succeeds for other types that fit in four bytes too, such as a very short string,
    // so type and size are both checked before the bytes count as a number.
    if (type != ce::REG_DWORD || size != sizeof(value))
        return std::nullopt;
    return value;
}

std::optional<std::u16string> CPhoneRegistry::ReadString(const char16_t* key, const char16_t* name,
                                                         std::size_t maxChars) const {
    std::optional<OpenKey> open = OpenKey::Open(key, KeyMode::ExistingOnly);
    if (!open)
        return std::nullopt;
    // Room for the longest string allowed and its terminator; a longer one does not fit and fails.
    std::vector<char16_t> buffer(maxChars + 1, u'\0');
    ce::DWORD type = 0;
    // Goes in as the buffer's room in bytes and comes back as the bytes stored. With maxChars 128
    // the buffer has 129 characters, so 258 is passed.
    auto size = static_cast<ce::DWORD>(buffer.size() * sizeof(char16_t));
    if (!Succeeded(ce::RegQueryValueEx(open->get(), name, nullptr, &type,
                                       reinterpret_cast<ce::BYTE*>(buffer.data()), &size)))
        return std::nullopt;
    if (type != ce::REG_SZ)
        return std::nullopt;
    std::u16string text(buffer.data(), size / sizeof(char16_t));
    // The stored bytes may or may not carry the terminator; the text ends at the first zero.
    if (const std::size_t end = text.find(u'\0'); end != std::u16string::npos)
        text.resize(end);
    return text;
}

bool CPhoneRegistry::WriteDword(const char16_t* key, const char16_t* name, ce::DWORD value,
                                KeyMode mode) const {
    std::optional<OpenKey> open = OpenKey::Open(key, mode);
    if (!open)
        return false;
    return Succeeded(ce::RegSetValueEx(open->get(), name, 0, ce::REG_DWORD,
                                       reinterpret_cast<const ce::BYTE*>(&value), sizeof(value)));
}

bool CPhoneRegistry::WriteString(const char16_t* key, const char16_t* name,
                                 const std::u16string& text) const {
    std::optional<OpenKey> open = OpenKey::Open(key, KeyMode::CreateMissing);
    if (!open)
        return false;
    // The size is in bytes and counts the terminator, which c_str() guarantees: a text of four
    // characters is stored as (4 + 1) * 2 = 10 bytes. An empty text still stores its zero.
    const auto bytes = static_cast<ce::DWORD>((text.size() + 1) * sizeof(char16_t));
    return Succeeded(ce::RegSetValueEx(open->get(), name, 0, ce::REG_SZ,
                                       reinterpret_cast<const ce::BYTE*>(text.c_str()), bytes));
}

} // namespace profilix
