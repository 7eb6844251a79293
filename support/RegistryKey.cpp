/*
 * Reads and writes single registry values, each call through an OpenKey of its own that opens or
 * creates the key and closes it on return. A call gives up early when the key could not be opened.
 * Reads go into a local buffer first and reach the caller's variable only after the checks have
 * passed.
 */
#include "support/RegistryKey.h"

#include "platform/registry/RegistryApi.h"

#include <vector>

namespace support {

namespace {

// The key of one operation: opened (or made) at construction, closed when the operation ends.
class OpenKey {
public:
    OpenKey(ce::HKEY root, const std::u16string& path) {
        ce::DWORD disposition = 0;
        // A failed call must leave a null handle, because the bool test relies on it to stop the
        // operation and the destructor to skip the close.
        if (ce::RegCreateKeyEx(root, path.c_str(), 0, nullptr, ce::REG_OPTION_NON_VOLATILE, 0, nullptr,
                               &m_key, &disposition) != static_cast<ce::LONG>(ce::ERROR_SUCCESS))
            m_key = ce::HKEY{};
    }
    ~OpenKey() {
        if (m_key)
            ce::RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_key); }
    ce::HKEY get() const { return m_key; }

private:
    ce::HKEY m_key{};
};

bool Succeeded(ce::LONG result) {
    return result == static_cast<ce::LONG>(ce::ERROR_SUCCESS);
}

} // namespace

void RegistryKey::SetPath(std::u16string path, ce::HKEY root) {
    // Leaves room for a terminator within the limit: a longer path is cut to 255 characters.
    if (path.size() >= kMaxPathChars)
        path.resize(kMaxPathChars - 1);
    m_path = std::move(path);
    m_root = root;
}

bool RegistryKey::ReadDword(std::u16string_view name, ce::DWORD& value) const {
    const OpenKey key(m_root, m_path);
    if (!key)
        return false;
    // A shorter value overwrites only its own bytes, as a read into the caller's variable would.
    ce::DWORD read = value;
    ce::DWORD size = sizeof(read);
    // A string_view need not end in NUL, which the API expects, hence the copy.
    const std::u16string valueName(name);
    if (!Succeeded(ce::RegQueryValueEx(key.get(), valueName.c_str(), nullptr, nullptr,
                                       reinterpret_cast<ce::BYTE*>(&read), &size)))
        return false;
    // Two stored bytes 05 00 read over a default of 0x00010000 give 0x00010005; a value longer
    // than four bytes makes the query fail and the default stays.
    value = read;
    return true;
}

bool RegistryKey::WriteDword(std::u16string_view name, ce::DWORD value) const {
    const OpenKey key(m_root, m_path);
    if (!key)
        return false;
    const std::u16string valueName(name);
    return Succeeded(ce::RegSetValueEx(key.get(), valueName.c_str(), 0, ce::REG_DWORD,
                                       reinterpret_cast<const ce::BYTE*>(&value), sizeof(value)));
}

bool RegistryKey::ReadString(std::u16string_view name, std::u16string& value, std::size_t capacity) const {
    const OpenKey key(m_root, m_path);
    if (!key || capacity == 0)
        return false;
    std::vector<char16_t> buffer(capacity, u'\0');
    ce::DWORD size = static_cast<ce::DWORD>(capacity * sizeof(char16_t));
    ce::DWORD type = 0;
    const std::u16string valueName(name);
    if (!Succeeded(ce::RegQueryValueEx(key.get(), valueName.c_str(), nullptr, &type,
                                       reinterpret_cast<ce::BYTE*>(buffer.data()), &size)))
        return false;
    const std::size_t chars = size / sizeof(char16_t);
    // The text and its terminator must fit; a value that fills the buffer to the last unit without a
    // terminator does not.
    std::size_t length = 0;
    while (length < chars && buffer[length] != u'\0')
        ++length;
    // With capacity 4, "abc" and its terminator pass at length 3, while four characters without a
    // terminator run to length 4 and are refused.
    if (length >= capacity)
        return false;
    value.assign(buffer.data(), length);
    return true;
}

bool RegistryKey::WriteString(std::u16string_view name, std::u16string_view text) const {
    const OpenKey key(m_root, m_path);
    if (!key)
        return false;
    const std::u16string valueName(name), data(text);
    // The size is in bytes and counts the terminator: "abc" is stored as (3 + 1) × 2 = 8 bytes.
    return Succeeded(ce::RegSetValueEx(key.get(), valueName.c_str(), 0, ce::REG_SZ,
                                       reinterpret_cast<const ce::BYTE*>(data.c_str()),
                                       static_cast<ce::DWORD>((data.size() + 1) * sizeof(char16_t))));
}

} // namespace support
