#pragma once
// One registry path under a root, for reading and writing single values. Every operation opens the
// key (creating it when it is missing), makes its one access and closes the key again, so no handle
// stays open between operations. Results are plain booleans; callers keep their defaults on false.

#include "platform/kernel/Types.h"

#include <string>
#include <string_view>

namespace support {

class RegistryKey {
public:
    static constexpr std::size_t kMaxPathChars = 256;
    static constexpr std::u16string_view kDefaultPath = u"Software\\Halvora\\";

    RegistryKey() = default;
    explicit RegistryKey(std::u16string path, ce::HKEY root = ce::HKEY_CURRENT_USER) {
        SetPath(std::move(path), root);
    }

    // No registry access.
    void SetPath(std::u16string path, ce::HKEY root = ce::HKEY_CURRENT_USER);
    const std::u16string& path() const { return m_path; }
    ce::HKEY root() const { return m_root; }

    // Up to four bytes of the value, whatever its type; `value` is left as it was on failure.
    bool ReadDword(std::u16string_view name, ce::DWORD& value) const;
    bool WriteDword(std::u16string_view name, ce::DWORD value) const;
    // A string value that fits `capacity` characters with its terminator; `value` is left as it was
    // on failure.
    bool ReadString(std::u16string_view name, std::u16string& value,
                    std::size_t capacity = kMaxPathChars) const;
    bool WriteString(std::u16string_view name, std::u16string_view text) const;

private:
    ce::HKEY m_root = ce::HKEY_CURRENT_USER;
    std::u16string m_path{kDefaultPath};
};

} // namespace support
