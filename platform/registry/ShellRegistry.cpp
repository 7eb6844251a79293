/*
 * Turns single registry reads and writes into self-contained calls on the current device's
 * Registry service. Each function checks its pointers, builds a OneAccess that opens or creates
 * the key, moves one value through a RegistryValue, and lets the OneAccess destructor close the
 * key on every return path. Registry error codes pass through FromWin32 on the way out, so callers
 * see HRESULTs only.
 */
#include "platform/registry/ShellRegistry.h"

#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryApi.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ce {

namespace {

constexpr DWORD kWin32Facility = 0x80070000u;

// Keeps the low 16 bits of the code under the Win32 facility, so ERROR_FILE_NOT_FOUND (2) becomes
// 0x80070002, which is negative as a LONG and therefore satisfies FAILED.
HRESULT FromWin32(LONG code) {
    return code == ERROR_SUCCESS ? S_OK : MakeResult(kWin32Facility | (static_cast<DWORD>(code) & 0xFFFFu));
}

// A null pointer becomes an empty view, because building a string view from null is undefined. A
// null subKey thus means an empty path and a null valueName an empty name.
std::u16string_view Text(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Opens (or creates) the key for one access and closes it whatever the access did.
class OneAccess {
  public:
    enum class Mode { Read, Write };
    // Write mode accepts a key that already exists as readily as a new one, so the disposition is
    // dropped. Callers must test status() before they use key(), which is set only by a successful
    // open.
    OneAccess(HKEY root, LPCWSTR subKey, Mode mode) : m_registry(CurrentDevice().service<Registry>()) {
        DWORD disposition = 0;
        m_status = mode == Mode::Read ? m_registry.OpenKey(root, Text(subKey), m_key)
                                      : m_registry.CreateKey(root, Text(subKey), m_key, disposition);
    }
    ~OneAccess() {
        // A failed open left no key to close.
        if (m_status == ERROR_SUCCESS)
            m_registry.CloseKey(m_key);
    }
    OneAccess(const OneAccess&) = delete;
    OneAccess& operator=(const OneAccess&) = delete;

    LONG status() const { return m_status; }
    Registry& registry() { return m_registry; }
    HKEY key() const { return m_key; }

  private:
    Registry& m_registry;
    HKEY m_key;
    LONG m_status = ERROR_SUCCESS;
};

} // namespace

HRESULT RegistryGetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD* data) {
    if (!data)
        return E_INVALIDARG;
    OneAccess access(key, subKey, OneAccess::Mode::Read);
    if (access.status() != ERROR_SUCCESS)
        return FromWin32(access.status());
    RegistryValue value;
    if (const LONG status = access.registry().QueryValue(access.key(), Text(valueName), value);
        status != ERROR_SUCCESS)
        return FromWin32(status);
    // The size is checked as well as the type, since the copy below reads exactly four bytes from
    // the stored data. On any failure the caller's variable is left as it was.
    if (value.type != REG_DWORD || value.data.size() != sizeof(DWORD))
        return FromWin32(ERROR_INVALID_DATA);
    std::memcpy(data, value.data.data(), sizeof(DWORD));
    return S_OK;
}

HRESULT RegistrySetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD data) {
    OneAccess access(key, subKey, OneAccess::Mode::Write);
    if (access.status() != ERROR_SUCCESS)
        return FromWin32(access.status());
    RegistryValue value{REG_DWORD, std::vector<BYTE>(sizeof(DWORD))};
    std::memcpy(value.data.data(), &data, sizeof(DWORD));
    return FromWin32(access.registry().SetValue(access.key(), Text(valueName), value));
}

HRESULT RegistryGetString(HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPWSTR buffer, UINT capacity) {
    if (!buffer || capacity == 0)
        return E_INVALIDARG;
    // Emptied before anything can fail, so every later error return leaves a terminated, empty
    // string.
    buffer[0] = u'\0';
    OneAccess access(key, subKey, OneAccess::Mode::Read);
    if (access.status() != ERROR_SUCCESS)
        return FromWin32(access.status());
    RegistryValue value;
    if (const LONG status = access.registry().QueryValue(access.key(), Text(valueName), value);
        status != ERROR_SUCCESS)
        return FromWin32(status);
    if (value.type != REG_SZ)
        return FromWin32(ERROR_INVALID_DATA);
    // Whole characters only: a value of 5 bytes gives 2 characters and the odd byte is dropped.
    std::u16string text(value.data.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), value.data.data(), text.size() * sizeof(char16_t));
    text.resize(std::u16string_view(text.c_str()).size()); // up to the first terminator, if any
    // The terminator needs room too: 4 characters with a capacity of 4 fail, because 5 > 4.
    // Nothing is truncated.
    if (text.size() + 1 > capacity)
        return FromWin32(ERROR_MORE_DATA);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return S_OK;
}

HRESULT RegistrySetString(HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text) {
    if (!text)
        return E_INVALIDARG;
    OneAccess access(key, subKey, OneAccess::Mode::Write);
    if (access.status() != ERROR_SUCCESS)
        return FromWin32(access.status());
    const std::u16string_view view(text);
    // The vector starts zeroed and has one character more than the text, so the copy below need
    // not write the terminator. "ab" is stored as 6 bytes.
    RegistryValue value{REG_SZ, std::vector<BYTE>((view.size() + 1) * sizeof(char16_t))};
    std::memcpy(value.data.data(), view.data(), view.size() * sizeof(char16_t));
    return FromWin32(access.registry().SetValue(access.key(), Text(valueName), value));
}

} // namespace ce
