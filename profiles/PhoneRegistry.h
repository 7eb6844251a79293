#pragma once
// The registry values Profilix reads and writes, all under HKEY_CURRENT_USER. Each access opens its
// key, does one read or write and closes the key again. Failures are silent: a read gives nothing,
// a write says false, and the caller goes on with its next step.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <optional>
#include <string>

namespace profilix {

class CPhoneRegistry {
public:
    // Most writes make the key when it is missing; saving and restoring the volumes only write into
    // keys that are already there.
    enum class KeyMode { CreateMissing, ExistingOnly };

    std::optional<ce::DWORD> ReadDword(const char16_t* key, const char16_t* name) const;
    // A REG_SZ of at most maxChars characters, without its terminator.
    std::optional<std::u16string> ReadString(const char16_t* key, const char16_t* name,
                                             std::size_t maxChars) const;

    bool WriteDword(const char16_t* key, const char16_t* name, ce::DWORD value, KeyMode mode) const;
    // Stored with its terminating zero.
    bool WriteString(const char16_t* key, const char16_t* name, const std::u16string& text) const;
};

} // namespace profilix
