/*
 * Folds letter case one character at a time, builds equality, prefix, ordering and copying on
 * that, and writes integers as decimal text. The public overloads hand wide or narrow views to
 * shared templates, which pick the FoldCase for their character type, so both widths compare by
 * the same rules. Nothing here keeps state between calls or consults a locale.
 */
#include "platform/kernel/Strings.h"

#include <algorithm>
#include <type_traits>

namespace ce {

namespace {

// The sizes are compared first, because this form of std::equal reads as many characters from b as
// a holds.
template <typename Char> bool EqualFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](Char x, Char y) { return FoldCase(x) == FoldCase(y); });
}

template <typename Char> int CompareFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    using Unsigned = std::make_unsigned_t<Char>;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Going through the unsigned type makes narrow bytes from 0x80 up sort after ASCII, even
        // where char is signed.
        const auto x = static_cast<Unsigned>(FoldCase(a[i]));
        const auto y = static_cast<Unsigned>(FoldCase(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename Char> std::basic_string<Char> Folded(std::basic_string_view<Char> text) {
    std::basic_string<Char> out(text);
    for (Char& c : out)
        c = FoldCase(c);
    return out;
}

} // namespace

char16_t FoldCase(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1, not the multiplication sign
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x178) // Y with diaeresis, whose small letter lies in Latin-1
        return 0xFF;
    // Capitals are even and their small letters follow, so setting the low bit turns 0x100 into
    // 0x101 and leaves 0x101 alone.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) // Latin Extended-A, pairs from even
        return static_cast<char16_t>(c | 1);
    // Here the capitals are odd: 0x139 becomes 0x13A, while the even 0x13A is already small.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) // Latin Extended-A, pairs from odd
        return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) // Greek
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) // Cyrillic Ѐ..Џ
        return static_cast<char16_t>(c + 0x50);
    if (c >= 0x410 && c <= 0x42F) // Cyrillic А..Я
        return static_cast<char16_t>(c + 0x20);
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) // Cyrillic, pairs from even
        return static_cast<char16_t>(c | 1);
    return c;
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return EqualFolded(a, b);
}
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return EqualFolded(a, b);
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    // The size test keeps a short text from matching; an empty prefix matches any text.
    return text.size() >= prefix.size() && EqualFolded(text.substr(0, prefix.size()), prefix);
}

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return CompareFolded(a, b);
}
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    return CompareFolded(a, b);
}

std::u16string FoldedCopy(std::u16string_view text) {
    return Folded(text);
}
std::string FoldedCopy(std::string_view text) {
    return Folded(text);
}

std::u16string DecimalText(std::int64_t value) {
    // Digits are made from the magnitude as unsigned, so the most negative value has one too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The longest result is 20 characters: the 19 digits of 2^63 and a minus sign.
    char16_t digits[24];
    std::size_t at = sizeof digits / sizeof digits[0];
    // Digits fill the buffer from its end, lowest first: -42 stores 2, then 4, then the sign. The
    // body runs once even for zero, which gives "0".
    do {
        digits[--at] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[--at] = u'-';
    return std::u16string(digits + at, digits + sizeof digits / sizeof digits[0]);
}

} // namespace ce
