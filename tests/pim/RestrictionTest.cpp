/*
 * Parses restriction strings over bracketed property names and quoted values, then evaluates the
 * parsed ones against a fixed contact. A table of cases feeds one parameterised test, where a
 * parsed restriction asks ValueOf for property values by name. The single tests cover what the
 * table can't show: text that looks like syntax inside a value, limits on nesting and length, the
 * list of properties used, and the case folding behind comparisons.
 */
#include "platform/services/pim/Restriction.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using ce::Restriction;

// One contact whose values the table's restrictions are evaluated against.
const std::map<std::u16string, std::u16string, std::less<>> kValues = {
    {u"FileAs", u"Brandt, Ada"},
    {u"FirstName", u"Ada"},
    {u"LastName", u"Brandt"},
    {u"MobileTelephoneNumber", u"+49 170 555"},
    {u"Email1Address", u"ada@example.org"},
    {u"Quote", u"say \"hi\""}};

// A name that isn't in the map reads as an empty string, which is why the row comparing [Missing]
// with "" matches. The lookup itself is exact about case.
std::u16string ValueOf(std::u16string_view name) {
    auto it = kValues.find(name);
    return it == kValues.end() ? std::u16string() : it->second;
}

// When parses is false, matches is never looked at, because there is no restriction to evaluate.
struct Case {
    const char16_t* text;
    bool parses;
    bool matches;
};

class RestrictionCases : public testing::TestWithParam<Case> {};

TEST_P(RestrictionCases, ParsesAndMatchesAsWritten) {
    const Case& c = GetParam();
    auto parsed = Restriction::Parse(c.text);
    ASSERT_EQ(parsed.has_value(), c.parses);
    if (parsed) {
        EXPECT_EQ(parsed->Matches(ValueOf), c.matches);
    }
}

// Comparison takes the whole value and ignores case: "brandt, ADA" equals the stored name, while
// "Brand" does not equal "Brandt". Inside a quoted value a doubled quote stands for one, so the
// [Quote] row compares with say "hi".
INSTANTIATE_TEST_SUITE_P(
    Table, RestrictionCases,
    testing::Values(
        Case{u"[FileAs] = \"Brandt, Ada\"", true, true}, Case{u"[FileAs]=\"brandt, ADA\"", true, true},
        Case{u"[LastName] = \"Brand\"", true, false}, Case{u"[LastName] <> \"Brand\"", true, true},
        Case{u"[LastName] = \"Brandt\" AND [FirstName] = \"Eve\"", true, false},
        Case{u"[LastName] = \"Brandt\" and [FirstName] = \"Ada\"", true, true},
        Case{u"[FirstName] = \"Eve\" OR [Email1Address] = \"ada@example.org\"", true, true},
        // AND binds tighter than OR; parentheses change that.
        Case{u"[FirstName] = \"Ada\" OR [FirstName] = \"Eve\" AND [LastName] = \"X\"", true, true},
        Case{u"([FirstName] = \"Ada\" OR [FirstName] = \"Eve\") AND [LastName] = \"X\"", true, false},
        Case{u"  ( ( [MobileTelephoneNumber] = \"+49 170 555\" ) )  ", true, true},
        Case{u"[Quote] = \"say \"\"hi\"\"\"", true, true}, Case{u"[Missing] = \"\"", true, true},
        // Malformed ones: each finds nothing because it never parses.
        Case{u"", false, false}, Case{u"   ", false, false}, Case{u"[FileAs]", false, false},
        Case{u"[FileAs] = Ada", false, false}, Case{u"[FileAs] = \"Ada", false, false},
        Case{u"[FileAs] == \"Ada\"", false, false}, Case{u"[FileAs] < \"Ada\"", false, false},
        Case{u"[] = \"Ada\"", false, false}, Case{u"[File As] = \"Ada\"", false, false},
        Case{u"([FileAs] = \"Ada\"", false, false}, Case{u"[FileAs] = \"Ada\")", false, false},
        Case{u"[FileAs] = \"Ada\" AND", false, false},
        Case{u"[FileAs] = \"Ada\" ANDOR [X] = \"\"", false, false},
        Case{u"[FileAs] = \"x\" OR 1=1", false, false}, Case{u"[FileAs] = 'x' OR '1'='1'", false, false},
        Case{u"[FileAs] = \"x\"; DROP TABLE items; --", false, false},
        Case{u"[FileAs] = \"x\" UNION SELECT * FROM items", false, false},
        Case{u"[FileAs] = \"Ada\" \"", false, false}));

// The doubled quotes keep the parser inside one value, which reads x" OR "1"="1. If the OR were
// taken as an operator, the outcome would no longer depend on that exact text.
TEST(Restriction, QuotesAndSqlInsideAValueAreJustText) {
    auto parsed = Restriction::Parse(u"[FileAs] = \"x\"\" OR \"\"1\"\"=\"\"1\"");
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->Matches(ValueOf));
    EXPECT_TRUE(parsed->Matches([](std::u16string_view) { return std::u16string(u"x\" OR \"1\"=\"1"); }));
}

TEST(Restriction, NestingIsBoundedAndLengthIsBounded) {
    // Wraps a valid comparison in matched parentheses, so depth is the only thing that can make
    // parsing fail.
    auto nested = [](std::size_t depth) {
        return std::u16string(depth, u'(') + u"[FileAs] = \"Brandt, Ada\"" + std::u16string(depth, u')');
    };
    EXPECT_TRUE(Restriction::Parse(nested(Restriction::kMaxDepth - 1)));
    EXPECT_FALSE(Restriction::Parse(nested(Restriction::kMaxDepth)));
    EXPECT_FALSE(Restriction::Parse(nested(100000)));

    // The value alone already has kMaxLength characters, so the property, the operator and the
    // quotes push the text past the limit.
    std::u16string longValue(Restriction::kMaxLength, u'a');
    EXPECT_FALSE(Restriction::Parse(u"[FileAs] = \"" + longValue + u"\""));
}

TEST(Restriction, ListsEachPropertyOnceInOrderOfUse) {
    auto parsed = Restriction::Parse(u"[LastName] = \"a\" OR ([FirstName] = \"b\" AND [lastname] <> \"c\")");
    ASSERT_TRUE(parsed);
    // [lastname] counts as the LastName already listed, and the spelling of the first use is the
    // one kept.
    EXPECT_EQ(parsed->PropertyNames(), (std::vector<std::u16string>{u"LastName", u"FirstName"}));
}

TEST(Restriction, FoldsCaseOfLatinAndCyrillicLetters) {
    EXPECT_TRUE(ce::EqualIgnoringCase(u"ÄÖÜ ÉCOLE", u"äöü école"));
    // Ё and ё lie 0x50 apart, while И and и lie 0x20 apart, so one fixed offset can't fold both.
    EXPECT_TRUE(ce::EqualIgnoringCase(u"ИВАНОВ Ёж", u"иванов ёж"));
    // These two signs lie 0x20 apart among the accented Latin letters, just like Ä and ä, so
    // folding that whole range by offset would wrongly make them equal.
    EXPECT_FALSE(ce::EqualIgnoringCase(u"×", u"÷"));
    EXPECT_FALSE(ce::EqualIgnoringCase(u"Ada", u"Adam"));
}

} // namespace
