/*
 * Small text helpers for picking values out of text: finding a piece between two marks, trimming
 * it, reading it as a number and cutting it to a field's size. They keep no state, and the views
 * they return point into the caller's text, which must outlive them.
 */
#include "weather/Text.h"

#include <algorithm>
#include <limits>

namespace skyfetch {

namespace {
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
} // namespace

// Reads leading digits after blanks and one sign, and stops at the first other character: "
// +12abc" gives 12, and text without digits gives 0.
std::int32_t ReadInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    // Capping at 2147483648 on each digit keeps long numbers from overflowing. Negated, the cap is
    // exactly the lowest 32-bit value; a positive result is lowered by one more at the end.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), kLimit);
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    // An empty pattern would match at the same place forever.
    if (from.empty())
        return;
    std::u16string result;
    std::size_t start = 0;
    // The search goes on behind the match in the old text, so inserted text is never replaced
    // again.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result.append(to);
        start = at + from.size();
    }
    if (start == 0)
        return;
    result.append(text, start, std::u16string::npos);
    text = std::move(result);
}

// One unit of the field is kept for the closing zero: a field of 50 holds at most 49 units.
std::u16string CutToField(std::u16string_view text, std::size_t fieldUnits) {
    return std::u16string(text.substr(0, fieldUnits == 0 ? 0 : fieldUnits - 1));
}

Found Between(std::u16string_view haystack, std::size_t from, std::u16string_view open,
              std::u16string_view close) {
    const std::size_t at = haystack.find(open, from);
    if (at == std::u16string_view::npos)
        return {};
    const std::size_t start = at + open.size();
    const std::size_t end = haystack.find(close, start);
    if (end == std::u16string_view::npos)
        return {};
    // The end is where the closing mark begins, in the whole text: for "a[12]b" with square
    // brackets the piece is "12" and the end is 4, from where a caller can search on.
    return Found{haystack.substr(start, end - start), end};
}

} // namespace skyfetch
