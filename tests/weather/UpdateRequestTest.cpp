/*
 * Runs a table of command lines through UpdateRequest::Parse and compares six fields of the result
 * with the expected ones. The table covers the bare city key, the word for all cities in any
 * letter case, and the form with fields between # marks.
 */
#include "weather/UpdateRequest.h"

#include <gtest/gtest.h>

namespace {

using skyfetch::UpdateRequest;

TEST(UpdateRequest, ReadsEveryFormOfTheCommandLine) {
    struct Case {
        std::u16string_view line;
        std::int32_t mode, slot, provider;
        std::u16string_view page, key;
        bool all;
    };
    // A page or key counts once a # closes it: `1#p` gives no page and `0#p#4368` no key, while
    // `0#p#4368#` gives 4368. Numbers too large for 32 bits stop at the nearest limit.
    const Case cases[] = {
        {u"All", -1, 0, 0, u"", u"All", true},
        {u"all", -1, 0, 0, u"", u"all", true},
        {u"  ALL \t", -1, 0, 0, u"", u"ALL", true},
        {u"Oslo", -2, 0, 0, u"", u"Oslo", false},
        {u"", -2, 0, 0, u"", u"", false},
        {u"1#p#W1#2#4", 2, 4, 1, u"p", u"W1", false},
        {u"0#p#4368", -2, 0, 0, u"p", u"", false},
        {u"0#p#4368#", -2, 0, 0, u"p", u"4368", false},
        {u"0#p#4368##3", -2, 0, 0, u"p", u"4368", false},
        {u"x#p#K#7#1", 7, 1, 0, u"p", u"K", false},
        {u" 1#a#b#-3#+2 ", -3, 2, 1, u"a", u"b", false},
        {u"1#p", -2, 0, 1, u"", u"", false},
        {u"1#p#K#2#4#9", 2, 4, 1, u"p", u"K", false},
        {u"#p#K#2#4", 2, 4, 0, u"p", u"K", false},
        {u"1#p#K#99999999999#-99999999999", 2147483647, -2147483647 - 1, 1, u"p", u"K", false},
    };
    for (const Case& c : cases) {
        const UpdateRequest r = UpdateRequest::Parse(c.line);
        // The lines are ASCII, so narrowing keeps them readable as the label of a failure.
        const std::string name(c.line.begin(), c.line.end());
        EXPECT_EQ(r.mode, c.mode) << name;
        EXPECT_EQ(r.replySlot, c.slot) << name;
        EXPECT_EQ(r.provider, c.provider) << name;
        EXPECT_EQ(r.pageAddress, c.page) << name;
        EXPECT_EQ(r.cityKey, c.key) << name;
        EXPECT_EQ(r.all, c.all) << name;
    }
}

} // namespace
