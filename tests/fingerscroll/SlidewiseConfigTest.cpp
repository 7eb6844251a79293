// The configuration reader on the device's own streams: keys, values, sections, long lines, full lists
// and bytes that are no text at all.

#include "fingerscroll/SlidewiseConfig.h"
#include "platform/kernel/Device.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using swipedeck::SlidewiseConfig;
using travona::testing::DeviceFixture;
using Filter = SlidewiseConfig::Filter;

class SlidewiseConfigTest : public DeviceFixture {
protected:
    // The reader needs only the device's file streams, so these tests run without the shell.
    bool BootShell() const override { return false; }

    // Writes the text to a fixed path, then parses it inside a host scope. The table test reuses
    // that path, so each write has to replace the former text: the ONLY FALSE row follows rows
    // that set the filter and must still read as ExcludeListed. A failed read is noted with EXPECT
    // because gtest's ASSERT macros cannot return from a function with a result.
    SlidewiseConfig ReadText(const std::string& text) {
        WriteFile(u"\\Windows\\Slidewise.Cfg", text);
        ce::Device::HostScope scope(device());
        SlidewiseConfig config;
        EXPECT_TRUE(config.Read("\\Windows\\Slidewise.Cfg"));
        return config;
    }
};

// One file text and the full state it must produce; an empty log means that no LOGFILE line gave a
// value.
struct Case {
    const char* text;
    Filter filter;
    std::vector<std::u16string> apps;
    std::optional<std::string> log;
};

TEST_F(SlidewiseConfigTest, KeysValuesAndSkippedLines) {
    // Keys match in either case after leading blanks, and a value ends at the next blank, so
    // "extra" is dropped. A key must match as a whole word: neither "[APP" nor "APPS" adds a name.
    // The last line counts without a newline, a later LOGFILE replaces an earlier one unless it
    // has no value, and byte E9 becomes U+00E9.
    const std::vector<Case> cases = {
        {"", Filter::ExcludeListed, {}, {}},
        {"ONLY TRUE\n", Filter::OnlyListed, {}, {}},
        {"only true\r\n", Filter::OnlyListed, {}, {}},
        {"Only True with more words\n", Filter::OnlyListed, {}, {}},
        {"ONLY FALSE\nONLY yes\nONLY\n", Filter::ExcludeListed, {}, {}},
        {"ONLY TRUE\nONLY FALSE\n", Filter::OnlyListed, {}, {}}, // nothing clears it again
        {"[Programs]\nAPP LongList.exe\n\n  app\tpword.exe  extra\r\n", Filter::ExcludeListed,
         {u"LongList.exe", u"pword.exe"}, {}},
        {"[APP skipped.exe\nAPP\nAPPS x.exe\n APP last.exe", Filter::ExcludeListed, {u"last.exe"}, {}},
        {"LOGFILE \\Temp\\a.log\nlogfile \\Temp\\b.log\nLOGFILE\n", Filter::ExcludeListed, {}, "\\Temp\\b.log"},
        {"APP caf\xE9.exe\n", Filter::ExcludeListed, {u"caf\u00E9.exe"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SlidewiseConfig config = ReadText(c.text);
        EXPECT_EQ(config.filter(), c.filter);
        EXPECT_EQ(config.apps(), c.apps);
        EXPECT_EQ(config.log_path(), c.log);
    }
}

TEST_F(SlidewiseConfigTest, AMissingFileLeavesTheDefaults) {
    ce::Device::HostScope scope(device());
    SlidewiseConfig config;
    EXPECT_FALSE(config.Read("\\Windows\\NoSuch.Cfg"));
    EXPECT_EQ(config.filter(), Filter::ExcludeListed);
    EXPECT_TRUE(config.apps().empty());
    EXPECT_FALSE(config.log_path());
}

// A line longer than a piece is read as several lines: the first keeps its key, the rest start with
// whatever the cut leaves.
TEST_F(SlidewiseConfigTest, ALongLineIsReadInPieces) {
    // A piece holds 255 characters: "APP " takes 4 and leaves 251 for the name. The other 45 of
    // the 296 x's form a line without a known key and add nothing.
    const std::string longName(296, 'x');
    const SlidewiseConfig config = ReadText("APP " + longName + "\nAPP " + std::string(251, 'y') + " APP cut.exe\nAPP next.exe\n");
    // The second line's first piece is exactly full, so " APP cut.exe" is a line of its own.
    const std::vector<std::u16string> expected{std::u16string(251, u'x'), std::u16string(251, u'y'), u"cut.exe",
                                               u"next.exe"};
    EXPECT_EQ(config.apps(), expected);
}

TEST_F(SlidewiseConfigTest, AFullListKeepsItsFirstNames) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "APP p" + std::to_string(i) + ".exe\n";
    text += "ONLY TRUE\n";
    const SlidewiseConfig config = ReadText(text);
    // Stops the test on a wrong size, since front and back are undefined on an empty list.
    ASSERT_EQ(config.apps().size(), SlidewiseConfig::kMaxApps);
    EXPECT_EQ(config.apps().front(), u"p0.exe");
    EXPECT_EQ(config.apps().back(), u"p255.exe");
    // With p255.exe as the last name kept, 256 stay and 4744 of the 5000 are counted as dropped.
    EXPECT_EQ(config.dropped_apps(), 5000u - SlidewiseConfig::kMaxApps);
    EXPECT_EQ(config.filter(), Filter::OnlyListed); // lines after the full list still count
}

TEST_F(SlidewiseConfigTest, BinaryJunkStaysWithinBounds) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string junk(64 * 1024, '\0');
    for (char& c : junk)
        c = static_cast<char>(random() & 0xFF);
    // The leading newline ends whatever line the junk left open, so APP starts a line of its own.
    junk += "\nAPP after.exe\n";
    const SlidewiseConfig config = ReadText(junk);
    ASSERT_LE(config.apps().size(), SlidewiseConfig::kMaxApps);
    for (const std::u16string& name : config.apps()) {
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), SlidewiseConfig::kMaxNameChars);
    }
    // Holds only while the junk leaves room in the list, as a full one keeps its first names.
    EXPECT_EQ(config.apps().back(), u"after.exe");
}

} // namespace
