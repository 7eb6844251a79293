#pragma once
// The icon a hardware button's "Icon" value names: "FILE,INDEX" (quotes around the whole allowed, a
// minus before the index ignored). A non-zero index is an icon resource of FILE loaded as a data
// file, or the shell library's stand-in icon when FILE has no such icon; index 0 is the shell's small
// icon of FILE.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace taskwarden {

struct IconReference {
    std::u16string file;
    std::uint16_t index = 0;
};

// Without a comma the file is empty and the whole value is read as the index.
IconReference ParseIconValue(std::u16string_view value);
// Null when the value names no icon; the caller destroys it.
ce::HICON LoadButtonIcon(std::u16string_view value, int size);

} // namespace taskwarden
