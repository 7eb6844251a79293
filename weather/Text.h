#pragma once
// Small text operations that the command line, the city list and both page readers share. Pages and
// lists come from outside, so each one accepts any text and never reads past its end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skyfetch {

// Optional leading blanks, an optional sign and the leading decimal digits; 0 when there are no
// digits. A number too large for 32 bits stops at the nearest end of the range.
std::int32_t ReadInteger(std::u16string_view text);

// Blanks (spaces, tabs, line ends) removed at both ends.
std::u16string_view TrimBlanks(std::u16string_view text);

// Every occurrence of `from`, left to right, becomes `to`; the replacement is not searched again.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);

// At most `fieldUnits - 1` code units, so that the text and its terminator fit a field of that size.
std::u16string CutToField(std::u16string_view text, std::size_t fieldUnits);

// The text between `open` (found from `from`) and the next `close` after it, with the index of that
// `close`; npos when either is missing.
struct Found {
    std::u16string_view text;
    std::size_t closeAt = std::u16string_view::npos;
    explicit operator bool() const { return closeAt != std::u16string_view::npos; }
};
Found Between(std::u16string_view haystack, std::size_t from, std::u16string_view open,
              std::u16string_view close);

} // namespace skyfetch
