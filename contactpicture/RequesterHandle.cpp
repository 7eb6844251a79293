/*
 * Reads a decimal window handle from text in one pass: blanks, sign, digits, then a clamp to the
 * 32-bit signed range.
 */
#include "contactpicture/RequesterHandle.h"

#include <cstdint>
#include <limits>

namespace facefetch {

ce::HWND ParseRequesterHandle(std::u16string_view text) {
    constexpr std::int64_t kMost = std::numeric_limits<ce::LONG>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<ce::LONG>::min();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Capping after each digit keeps the next multiplication well inside 64 bits, however long
        // the number is.
        if (value > kMost + 1)
            value = kMost + 1; // saturate; the sign decides the limit below
    }
    // A magnitude of 2147483648 is exactly kLeast once negated, but drops to 2147483647 when
    // positive.
    std::int64_t signedValue = negative ? -value : value;
    if (signedValue > kMost)
        signedValue = kMost;
    if (signedValue < kLeast)
        signedValue = kLeast;
    return ce::HWND{static_cast<std::uint32_t>(static_cast<ce::LONG>(signedValue))};
}

} // namespace facefetch
