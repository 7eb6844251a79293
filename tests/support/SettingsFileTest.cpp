// The skin text file reader: key lookups, sections, rectangles and the reading of lines.

#include "support/SettingsFile.h"

#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

namespace {

using support::SettingsFile;

// No rectangle written in these tests converts to this one, so getting it back means the fallback
// was used.
constexpr ce::RECT kFallback{-1000, -1000, -1002, -1002};

// Parses text directly, so these tests need no device and no file.
SettingsFile Loaded(std::string_view text) {
    SettingsFile file;
    file.LoadText(text);
    return file;
}

TEST(SettingsFile, BlanksAroundEqualsAndCommasAreTrimmed) {
    const SettingsFile file = Loaded("BACKGRND = 0, 0, 240, 320\r\n");
    // The four fields are left, top, width and height, while the result holds inclusive edges: 0 +
    // 240 - 1 = 239 and 0 + 320 - 1 = 319.
    EXPECT_EQ(file.ReadRect(u"BACKGRND", kFallback), (ce::RECT{0, 0, 239, 319}));
}

TEST(SettingsFile, KeysMatchWholeAndWithoutRegardToCase) {
    const SettingsFile file = Loaded("backgrnd=1,2,3,4\nBACKGRND2=9,9,9,9\n");
    EXPECT_EQ(file.FindValue(u"BACKGRND"), u"1,2,3,4");
    EXPECT_EQ(file.FindValue(u"BACKGRND2"), u"9,9,9,9");
    EXPECT_EQ(file.FindValue(u"BACKGRN"), std::nullopt);
    // Here the exact key is absent, so a lookup that accepted a mere prefix would wrongly find
    // BACKGRND2.
    const SettingsFile only = Loaded("BACKGRND2=9,9,9,9\n");
    EXPECT_EQ(only.FindValue(u"BACKGRND"), std::nullopt);
}

// The line is split at its first equals sign, and the blank before the newline is trimmed from the
// value.
TEST(SettingsFile, ValueKeepsLaterEqualsSigns) {
    EXPECT_EQ(Loaded("Path = a=b \n").FindValue(u"path"), u"a=b");
}

struct RectCase {
    const char* value;
    ce::RECT expected;
};

class ReadRectCases : public ::testing::TestWithParam<RectCase> {};

// Each value is wrapped in a one-line file, so it passes through line reading and key lookup
// before it is converted.
TEST_P(ReadRectCases, ConvertsLikeTheCRuntime) {
    const std::string text = std::string("E=") + GetParam().value + "\n";
    EXPECT_EQ(Loaded(text).ReadRect(u"E", kFallback), GetParam().expected);
}

// In the case with missing digits, width 0 gives a right edge of 0 + 0 - 1 = -1, and height 7 a
// bottom of 2 + 7 - 1 = 8. The limit of 2^20 holds for the finished edges, not just the fields: a
// width cut to 2^20 beforehand would give a right edge of 2^20 - 1, one less than expected here.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadRectCases,
    ::testing::Values(RectCase{"10,20,30", kFallback},                   // three fields
                      RectCase{"", kFallback},                           // empty value
                      RectCase{"10,20,30,40", {10, 20, 39, 59}},         // w - 1 by h - 1
                      RectCase{"-5,+3,1,1", {-5, 3, -5, 3}},             // signs
                      RectCase{"1,2,3,4,5", {1, 2, 3, 5}},               // a fifth field ends the height
                      RectCase{"x,2y,,7", {0, 2, -1, 8}},                // no digits give 0
                      RectCase{"0,0,99999999999,1", {0, 0, 1 << 20, 0}}, // held to 2^20: no overflow
                      RectCase{"-2147483648,9,1,-2147483648", {-(1 << 20), 9, -(1 << 20), -(1 << 20)}}));

// A missing key and a malformed value give the same answer, so a caller cannot tell them apart.
TEST(SettingsFile, MissingKeyGivesTheFallbackRectangle) {
    EXPECT_EQ(Loaded("A=1,2,3,4\n").ReadRect(u"B", kFallback), kFallback);
}

TEST(SettingsFile, LookupAfterMarkerStartsBelowTheFirstMarkerLine) {
    const SettingsFile file = Loaded("Early=1\n"
                                     ";240x320\n"
                                     "Settings=small.pak\n"
                                     ";480x640 high resolution\n"
                                     "Settings=large.pak\n"
                                     "Late=2\n");
    // The key stands above the marker, and once a marker is found the lines before it do not
    // count.
    EXPECT_EQ(file.FindValueAfterMarker(u"Early", u";240x320"), std::nullopt);
    EXPECT_EQ(file.FindValueAfterMarker(u"Settings", u";240x320"), u"small.pak");
    // The marker need only begin its line: the words after ;480x640 do not prevent the match.
    EXPECT_EQ(file.FindValueAfterMarker(u"Settings", u";480x640"), u"large.pak");
    // Sections have no end: a key of a later section is found from an earlier marker.
    EXPECT_EQ(file.FindValueAfterMarker(u"Late", u";240x320"), u"2");
    // Without the marker the whole file is searched.
    EXPECT_EQ(file.FindValueAfterMarker(u"Early", u";320x240"), u"1");
}

TEST(SettingsFile, LongLineBecomesPiecesOfAtMost255Bytes) {
    // The line has 2 + 298 = 300 bytes, which splits into pieces of 255 and 45; the second also
    // keeps the newline.
    const std::string line = "K=" + std::string(298, 'v');
    const SettingsFile file = Loaded(line + "\nNext=1\n");
    ASSERT_EQ(file.line_count(), 3);
    EXPECT_EQ(file.line(0), line.substr(0, 255));
    EXPECT_EQ(file.line(1), line.substr(255) + "\n");
    // The leftover piece counts as a line of its own but does not disturb the lookup of the key
    // after it.
    EXPECT_EQ(file.FindValue(u"Next"), u"1");
}

TEST(SettingsFile, EmptyLinesAreDropped) {
    const SettingsFile file = Loaded("\n\nA=1\n\n");
    // Line indexes therefore count the lines kept, not those of the text.
    EXPECT_EQ(file.line_count(), 1);
}

// The number of lines has no small fixed limit, and the last key is as reachable as the first.
TEST(SettingsFile, KeepsEveryLineOfALongFile) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const SettingsFile file = Loaded(text);
    EXPECT_EQ(file.line_count(), 3000);
    EXPECT_EQ(file.FindValue(u"Key2999"), u"2999");
}

TEST(SettingsFile, NothingIsFoundUntilLoadedOrAfterUnload) {
    SettingsFile file;
    EXPECT_EQ(file.FindValue(u"A"), std::nullopt);
    file.LoadText("A=1\n");
    file.Unload();
    EXPECT_FALSE(file.loaded());
    EXPECT_EQ(file.FindValue(u"A"), std::nullopt);
    // A missing marker normally means a search of the whole file; after Unload there is nothing
    // left to search.
    EXPECT_EQ(file.FindValueAfterMarker(u"A", u";240x320"), std::nullopt);
}

class SettingsFileOnDevice : public travona::testing::DeviceFixture {};

TEST_F(SettingsFileOnDevice, ReadsTextModeLinesFromTheDevice) {
    const std::string line = "K=" + std::string(298, 'v');
    // The long line is again 300 bytes before its ending. With the comment line, which is kept,
    // the file makes four lines.
    WriteFile(u"\\My Documents\\skin.inf", "; comment\r\nBACKGRND = 0, 0, 240, 320\r\n" + line + "\r\n");
    ce::Device::HostScope scope(device());
    SettingsFile file(u"\\My Documents\\skin.inf");
    ASSERT_TRUE(file.Load());
    ASSERT_EQ(file.line_count(), 4);
    // The carriage return is gone and the newline stays, so lines from a device file look like
    // those given to LoadText.
    EXPECT_EQ(file.line(1), "BACKGRND = 0, 0, 240, 320\n");
    EXPECT_EQ(file.line(3), line.substr(255) + "\n");
    EXPECT_EQ(file.ReadRect(u"BACKGRND", kFallback), (ce::RECT{0, 0, 239, 319}));
}

// A missing file is not a failure: Load creates it empty and reports success, and lookups then
// give their fallbacks.
TEST_F(SettingsFileOnDevice, MissingFileIsLeftBehindEmpty) {
    {
        ce::Device::HostScope scope(device());
        SettingsFile file(u"\\My Documents\\320x240.inf");
        ASSERT_TRUE(file.Load());
        EXPECT_TRUE(file.loaded());
        EXPECT_EQ(file.line_count(), 0);
        EXPECT_EQ(file.ReadRect(u"BACKGRND", kFallback), kFallback);
    }
    // Looked at from the host after the reader and the scope have ended, so this checks the file
    // itself rather than the reader's state.
    ASSERT_TRUE(std::filesystem::exists(HostPath(u"\\My Documents\\320x240.inf")));
    EXPECT_EQ(ReadFile(u"\\My Documents\\320x240.inf"), "");
}

TEST_F(SettingsFileOnDevice, FileThatCanNeitherBeReadNorMadeFailsToLoad) {
    ce::Device::HostScope scope(device());
    // The folder does not exist, so the file cannot be created either; this is the case where Load
    // reports failure and the object stays unloaded.
    SettingsFile file(u"\\No Such Folder\\Default.inf");
    EXPECT_FALSE(file.Load());
    EXPECT_FALSE(file.loaded());
}

} // namespace
