#pragma once
// The two text rules profile files follow: white space around keys and values does not count, and
// neither does the case of their letters.

#include "platform/kernel/Strings.h"

#include <string_view>

namespace profilix {

constexpr bool IsProfileSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

constexpr std::u16string_view TrimProfileSpace(std::u16string_view text) {
    while (!text.empty() && IsProfileSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsProfileSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace profilix
