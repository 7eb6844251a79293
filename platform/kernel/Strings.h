#pragma once
// The phone's own string helpers that programs and the platform share: comparison without regard
// to case, as its C runtime's case-insensitive compares do, and decimal numbers as its number
// formatting writes them.

#include <cstdint>
#include <string>
#include <string_view>

namespace ce {

// Simple case folding for the scripts the device's code pages cover: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic. One character to one character, so lengths never change.
char16_t FoldCase(char16_t c);
// ANSI text folds its ASCII letters only: other bytes mean different letters in different code pages.
char FoldCase(char c);

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);
// Negative, zero or positive as `a` sorts before, with or after `b`, compared character by folded
// character (a prefix sorts first).
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);
int CompareIgnoringCase(std::string_view a, std::string_view b);
// The text with every character folded.
std::u16string FoldedCopy(std::u16string_view text);
std::string FoldedCopy(std::string_view text);

// The value in decimal digits, a minus sign first when it is negative.
std::u16string DecimalText(std::int64_t value);

} // namespace ce
