#include "platform/kernel/Strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct FoldCase {
    std::u16string_view a;
    std::u16string_view b;
    int order; // CompareIgnoringCase(a, b), as a sign
};

// The letters of every script the phone's code pages cover fold to their small letters; what has no
// small letter, and what lies between the pairs, stays itself.
constexpr FoldCase kCases[] = {
    {u"Lumidesk", u"LUMIDESK", 0},
    {u"ÄÖÜ ÉCOLE", u"äöü école", 0},
    {u"ŁÓDŹ", u"łódź", 0},     // Latin Extended-A, pairs from even and from odd
    {u"Ÿ", u"ÿ", 0},           // its small letter lies in Latin-1
    {u"ΑΘΗΝΑ", u"αθηνα", 0},   // Greek
    {u"ЁЖИК Ѓ", u"ёжик ѓ", 0}, // Cyrillic, both blocks
    {u"×", u"÷", -1},          // the multiplication sign is no letter
    {u"[", u"a", -1},          // "[" sorts before the letters, not after the capitals
    {u"abc", u"ABCD", -1},     // a prefix sorts first
    {u"b", u"A", 1},
    {u"", u"", 0},
};

TEST(StringsTest, ComparesWithoutRegardToCaseInEveryScriptOfThePhone) {
    auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const auto& c : kCases) {
        const std::string name(c.a.begin(), c.a.end());
        EXPECT_EQ(sign(ce::CompareIgnoringCase(c.a, c.b)), c.order) << name;
        EXPECT_EQ(sign(ce::CompareIgnoringCase(c.b, c.a)), -c.order) << name;
        EXPECT_EQ(ce::EqualIgnoringCase(c.a, c.b), c.order == 0) << name;
    }
}

TEST(StringsTest, AnsiTextFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(ce::EqualIgnoringCase(std::string_view("Screen"), std::string_view("SCREEN")));
    // 0xC0 and 0xE0 are a pair in 1252 but not in every code page.
    EXPECT_FALSE(ce::EqualIgnoringCase(std::string_view("\xC0"), std::string_view("\xE0")));
    EXPECT_LT(ce::CompareIgnoringCase(std::string_view("z"), std::string_view("\xE0")), 0);
    EXPECT_EQ(ce::FoldedCopy(std::string_view("Lockveil.EXE")), "lockveil.exe");
}

TEST(StringsTest, StartsWithComparesOnlyThePrefix) {
    EXPECT_TRUE(ce::StartsWithIgnoringCase(u"HTTP://example", u"http://"));
    EXPECT_FALSE(ce::StartsWithIgnoringCase(u"http:/", u"http://"));
    EXPECT_TRUE(ce::StartsWithIgnoringCase(u"x", u""));
}

TEST(StringsTest, DecimalTextWritesEveryValue) {
    EXPECT_EQ(ce::DecimalText(0), u"0");
    EXPECT_EQ(ce::DecimalText(7), u"7");
    EXPECT_EQ(ce::DecimalText(-15), u"-15");
    EXPECT_EQ(ce::DecimalText(4294967295LL), u"4294967295");
    EXPECT_EQ(ce::DecimalText(std::numeric_limits<std::int64_t>::max()), u"9223372036854775807");
    EXPECT_EQ(ce::DecimalText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
}

} // namespace
