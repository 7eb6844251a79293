/*
 * Joins an applet's name, index and library into one text and splits such a text again; Parse
 * undoes Format as long as the library holds no separator.
 */
#include "tasks/AppletTarget.h"

#include <algorithm>
#include <climits>

namespace taskwarden {

namespace {

constexpr char16_t kSeparator = 0x08;

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// The C library's wide atoi, saturating instead of overflowing.
int ParseIndex(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // Capping at 2^31 in every step keeps value * 10 within long long and still lets -2147483648
    // through; a positive 2^31 is clamped to INT_MAX below.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), 1LL << 31);
    return static_cast<int>(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
}

} // namespace

std::u16string AppletTarget::Format() const {
    return name + kSeparator + Decimal(index) + kSeparator + library;
}

std::optional<AppletTarget> AppletTarget::Parse(std::u16string_view text) {
    const std::size_t last = text.rfind(kSeparator);
    // With the last separator at 0 there is no room for another, and last - 1 would wrap round to
    // npos and search the whole text.
    if (last == std::u16string_view::npos || last == 0)
        return std::nullopt;
    // Separators further left belong to the name: with | for U+0008, "A|B|3|x.cpl" gives name
    // "A|B" and index 3.
    const std::size_t previous = text.rfind(kSeparator, last - 1);
    if (previous == std::u16string_view::npos)
        return std::nullopt;
    AppletTarget target;
    target.library = std::u16string(text.substr(last + 1));
    target.index = ParseIndex(text.substr(previous + 1, last - previous - 1));
    target.name = std::u16string(text.substr(0, previous));
    return target;
}

} // namespace taskwarden
