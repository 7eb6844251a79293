/*
 * Feeds hand-built lines to CityList::Parse and raw bytes to CityList::FirstLine and compares the
 * results. In a line, U+0005 closes an entry and U+0004 parts its fields. The name comes first and
 * has no place in the expected CityEntry, which holds a number, an address and a key.
 */
#include "weather/CityList.h"

#include <gtest/gtest.h>

namespace {

using skyfetch::CityEntry;
using skyfetch::CityList;

TEST(CityList, ReadsTheFavouriteCitiesExample) {
    // Rest has no closing U+0005, so two entries come back from three names.
    const std::u16string line = u"Home\u0004"
                                u"0\u0004\u0004"
                                u"4368\u0005"
                                u"Work\u0004"
                                u"1\u0004http://m.test/en/w1/\u0004W1\u0005"
                                u"Rest";
    const std::vector<CityEntry> expected{{0, u"", u"4368"}, {1, u"http://m.test/en/w1/", u"W1"}};
    EXPECT_EQ(CityList::Parse(line), expected);
}

TEST(CityList, FieldRules) {
    struct Case {
        const char* name;
        std::u16string line;
        std::vector<CityEntry> expected;
    };
    // A lone 4368 after the name is taken as the key with number 0, while a lone 1 yields no
    // entry. An x in the number's place reads as 0 and the key survives. An empty name or key
    // drops the entry.
    const Case cases[] = {
        {"three fields",
         u"Oslo\u0004"
         u"1\u0004K1\u0005",
         {{1, u"", u"K1"}}},
        {"provider not numbered", u"Oslo\u0004x\u0004K2\u0005", {{0, u"", u"K2"}}},
        {"key only",
         u"Oslo\u0004"
         u"4368\u0005",
         {{0, u"", u"4368"}}},
        {"separator first",
         u"\u0004"
         u"0\u0004\u0004K\u0005",
         {}},
        {"no separator", u"Oslo\u0005", {}},
        {"empty entries",
         u"\u0005\u0005Oslo\u0004"
         u"0\u0004\u0004K\u0005",
         {{0, u"", u"K"}}},
        {"numbered without key",
         u"Oslo\u0004"
         u"1\u0005",
         {}},
        {"empty key",
         u"Oslo\u0004"
         u"0\u0004p\u0004\u0005",
         {}},
        {"unterminated",
         u"Oslo\u0004"
         u"0\u0004\u0004K",
         {}},
        {"nothing", u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CityList::Parse(c.line), c.expected) << c.name;
}

TEST(CityList, OnlyTheFirstLineUpToItsLimitCounts) {
    const std::string two = "first\nsecond";
    const auto first =
        CityList::FirstLine(std::span(reinterpret_cast<const std::uint8_t*>(two.data()), two.size()));
    EXPECT_EQ(std::string(first.begin(), first.end()), "first");
    // There is no line break here, so the length limit alone must cut the last 100 bytes.
    const std::string longLine(CityList::kMaxLineBytes + 100, 'a');
    EXPECT_EQ(CityList::FirstLine(
                  std::span(reinterpret_cast<const std::uint8_t*>(longLine.data()), longLine.size()))
                  .size(),
              CityList::kMaxLineBytes);
}

} // namespace
