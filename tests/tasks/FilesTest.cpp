// Taskwarden's readers of its own files and texts: the exception list, the home list, applet targets,
// display names and the skin description's values.

#include "tasks/AppletTarget.h"
#include "tasks/DisplayName.h"
#include "tasks/ExceptionList.h"
#include "tasks/HomeList.h"
#include "tasks/skin/SettingsReader.h"
#include "tasks/skin/SkinSettings.h"

#include "platform/kernel/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace taskwarden {
namespace {

// One record as the file holds it: a name field of 260 UTF-16 units and three 32-bit flags, 532
// bytes in all. The flags default to zero, so {name, 1} sets hide alone.
struct RecordSpec {
    std::u16string name;
    std::int32_t hide = 0, minimizeOnly = 0, ignoreCloseAll = 0;
};

// Writes the low byte first. The value is made unsigned before shifting, so -5 comes out as FB FF
// FF FF.
void PutInt(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k)));
}

// The count is written as given and not taken from the records, so a test can make the two
// disagree. The size is 4 + 532 bytes per record: 1068 for two.
std::vector<std::uint8_t> ExceptFile(std::int32_t count, const std::vector<RecordSpec>& records) {
    std::vector<std::uint8_t> bytes;
    PutInt(bytes, count);
    for (const RecordSpec& r : records) {
        for (std::size_t u = 0; u < 260; ++u) {
            // Short names are padded with zeros. A name of 260 units fills the field and leaves no
            // terminator, which AFullLengthNameIsTerminated relies on.
            const char16_t c = u < r.name.size() ? r.name[u] : u'\0';
            bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        PutInt(bytes, r.hide);
        PutInt(bytes, r.minimizeOnly);
        PutInt(bytes, r.ignoreCloseAll);
    }
    return bytes;
}

// The parser yields the smaller of the stated count and the number of whole records present, and
// nothing for a negative count. A huge count must therefore not decide how much is read or
// reserved.
TEST(ExceptionListTest, CountsAreBoundedByTheBytes) {
    const RecordSpec mail{u"Mail", 1, 0, 0};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t records;
    } cases[] = {
        {"no bytes", {}, 0},
        {"a count only, zero", ExceptFile(0, {}), 0},
        {"a negative count", ExceptFile(-5, {mail}), 0},
        {"count and records agree", ExceptFile(2, {mail, mail}), 2},
        {"fewer records than the count", ExceptFile(3, {mail}), 1},
        {"a count no memory could hold", ExceptFile(0x7FFFFFFF, {mail}), 1},
        {"more records than the count", ExceptFile(1, {mail, mail}), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseExceptionList(c.bytes).size(), c.records) << c.what;

    // Cutting one byte leaves 1067: the count, one whole record and 531 bytes of the second, which
    // is dropped.
    std::vector<std::uint8_t> cut = ExceptFile(2, {mail, mail});
    cut.resize(cut.size() - 1);
    const ExceptionList one = ParseExceptionList(cut);
    ASSERT_EQ(one.size(), 1u) << "a record cut short holds nothing";
    EXPECT_EQ(one[0].Name(), u"Mail");
    EXPECT_EQ(one[0].hide, 1);
}

// The last unit gives way to the terminator, so 260 characters read back as 259. The flag after
// the name must still be read from its own place.
TEST(ExceptionListTest, AFullLengthNameIsTerminated) {
    const ExceptionList list = ParseExceptionList(ExceptFile(1, {{std::u16string(260, u'x'), 0, 0, 1}}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name(), std::u16string(259, u'x'));
    EXPECT_EQ(list[0].ignoreCloseAll, 1);
}

// Hiding takes the first record whose name matches exactly, and only its hide flag. Sparing
// ignores case and accepts any matching record with any of the three flags set.
TEST(ExceptionListTest, TheTwoLookups) {
    const ExceptionList list = ParseExceptionList(ExceptFile(
        4, {{u"Notes", 0, 0, 0}, {u"Notes", 1, 0, 0}, {u"mail", 1, 0, 0}, {u"Pictures", 0, 1, 0}}));
    struct Case {
        std::u16string title;
        bool hidden, spared;
    } cases[] = {
        {u"Notes", false, true},     // the first record decides hiding; any record with a flag spares
        {u"Mail", false, true},      // case matters for hiding only
        {u"mail", true, true},
        {u"Pictures", false, true},  // minimize-only spares like ignore-close-all
        {u"Calendar", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HiddenFromTasks(list, c.title), c.hidden) << std::string(c.title.begin(), c.title.end());
        EXPECT_EQ(SparedFromClose(list, c.title), c.spared) << std::string(c.title.begin(), c.title.end());
    }
    // The record is in lower case and the title starts with a capital, so an ASCII-only comparison
    // would miss it. Its hide flag alone is enough to spare the window.
    EXPECT_TRUE(SparedFromClose(ParseExceptionList(ExceptFile(1, {{u"\u043f\u043e\u0447\u0442\u0430", 1}})),
                                u"\u041f\u043e\u0447\u0442\u0430"))
        << "Cyrillic titles compare without regard to case too";
}

// The code is the last field, the target the one before it and the name the first, so in the extra
// fields case "x" is dropped. Only a carriage return with a line feed ends a line, and a last line
// without that end is not read.
TEST(HomeListTest, LinesAreSplitFromTheRight) {
    const std::string sep = "\x03";
    struct Case {
        const char* what;
        std::string bytes;
        HomeList expected;
    } cases[] = {
        {"an empty file", "", {}},
        {"two lines", "Mail" + sep + "\\Windows\\tmail.exe" + sep + "0\r\nPeople" + sep + "Contact" + sep + "2\r\n",
         {{u"Mail", u"\\Windows\\tmail.exe", 0}, {u"People", u"Contact", 2}}},
        {"a last line without its end", "A" + sep + "a" + sep + "0\r\nB" + sep + "b" + sep + "0", {{u"A", u"a", 0}}},
        {"a line without a separator", "Just a name\r\n", {{u"Just a name", u"", std::nullopt}}},
        {"one separator", "Name" + sep + "3\r\n", {{u"Name", u"", 3}}},
        {"extra fields", "N" + sep + "x" + sep + "T" + sep + "1\r\n", {{u"N", u"T", 1}}},
        {"a type code with junk", "N" + sep + "T" + sep + " 4z\r\n", {{u"N", u"T", 4}}},
        {"a lone line feed is not a line end", "N" + sep + "T\n" + sep + "0\r\n", {{u"N", u"T\n", 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHomeList(c.bytes, 1252), c.expected) << c.what;
}

TEST(HomeListTest, BinaryJunkGivesBoundedTerminatedFields) {
    // The explicit length 5 keeps the zero byte inside the string; without it the literal would
    // end after "Na". The parsed name does end there.
    std::string junk(std::string("Na\0me", 5) + "\x03" + std::string(400, '\xFF') + "\x03" + "99999999999\r\n");
    junk += std::string("\x00\x01\x02\r\n", 5);
    const HomeList list = ParseHomeList(junk, 1252);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, u"Na");
    // The 400 bytes of the target are cut to 259 characters, and the type code, too large for 32
    // bits, is held at the highest signed value.
    EXPECT_EQ(list[0].target.size(), 259u);
    EXPECT_EQ(list[0].typeCode, 2147483647);
    // The second line starts with a zero byte, so its name is empty, yet the line still counts as
    // an entry.
    EXPECT_EQ(list[1].name, u"");
}

// Writes and reads back through the same code page. UTF-8 must return the list unchanged; 1252
// loses the characters it lacks but must not move a separator.
TEST(HomeListTest, WritingKeepsEveryCharacterOfTheLine) {
    const HomeList list = {{u"\u65e5\u8a18 Diary", u"\\Windows\\\u65e5\u8a18.exe", 0}, {u"Notes", u"n", 0}};
    // A code page that needs three bytes for these characters: the line neither overflows nor breaks.
    EXPECT_EQ(ParseHomeList(FormatHomeList(list, ce::CP_UTF8), ce::CP_UTF8), list);
    // One the characters are not in: each becomes one "?" and the fields stay where they were.
    const HomeList ansi = ParseHomeList(FormatHomeList(list, 1252), 1252);
    ASSERT_EQ(ansi.size(), 2u);
    EXPECT_EQ(ansi[0].name, u"?? Diary");
    EXPECT_EQ(ansi[0].target, u"\\Windows\\??.exe");
    EXPECT_EQ(ansi[1], list[1]);
    // The literal is split before the 0 because a hex escape takes every hex digit that follows:
    // "\x030" would be read as one character.
    EXPECT_EQ(FormatHomeList({{u"Mail", u"m", 0}}, 1252), "Mail\x03m\x03" "0\r\n");
    // An entry without a type code is written without separators, so it reads back with no type
    // and not with type 0.
    EXPECT_EQ(FormatHomeList({{u"Plain", u"", std::nullopt}}, 1252), "Plain\r\n") << "no type, as it was read";
}

// Parse works from the right: the path follows the last separator, the number sits between the
// last two, and the rest is the name. So "A\bB\b2\bx.cpl" keeps a separator inside its name. Fewer
// than two separators name no applet.
TEST(AppletTargetTest, RoundTripAndTargetsThatNameNoApplet) {
    const AppletTarget second{u"Sounds & Notifications", 1, u"\\Windows\\sounds.cpl"};
    const std::u16string text = second.Format();
    EXPECT_EQ(text, u"Sounds & Notifications\b1\b\\Windows\\sounds.cpl");
    EXPECT_EQ(AppletTarget::Parse(text), second);
    EXPECT_EQ(AppletTarget::Parse(u"A\bB\b2\bx.cpl"), (AppletTarget{u"A\bB", 2, u"x.cpl"}));
    for (const std::u16string bad : {u"", u"Sounds", u"Sounds\bx.cpl", u"\bx.cpl"})
        EXPECT_FALSE(AppletTarget::Parse(bad)) << std::string(bad.begin(), bad.end());
}

// The last part is taken first and its extension cut after that, so the dot in "dot.dir\readme"
// does not count. Only the last extension goes, the root alone stays as it is, and a trailing
// backslash leaves an empty name.
TEST(DisplayNameTest, LastPartWithoutExtension) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\\Windows\\Start Menu\\Programs\\Notes.lnk", u"Notes"},
        {u"Notes", u"Notes"},
        {u"\\", u"\\"},
        {u"\\Windows\\archive.tar.gz", u"archive.tar"},
        {u"\\My Documents\\", u""},
        {u"dot.dir\\readme", u"readme"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(DisplayName(path), name) << std::string(path.begin(), path.end());
}

// An empty value gives no colour, which lets the caller use its default, while fewer than three
// numbers give black. A fourth number is ignored, as are blanks around the numbers.
TEST(SkinSettingsTest, ColoursAndPackNames) {
    struct ColourCase {
        std::u16string value;
        std::optional<ce::COLORREF> colour;
    } colours[] = {
        {u"0,0,255", ce::RGB(0, 0, 255)},
        {u" 10 , 20 , 30 ", ce::RGB(10, 20, 30)},
        {u"10,20", ce::RGB(0, 0, 0)},
        {u"", std::nullopt},
        {u"1,2,3,4", ce::RGB(1, 2, 3)},
    };
    for (const auto& c : colours)
        EXPECT_EQ(ParseColour(c.value), c.colour) << std::string(c.value.begin(), c.value.end());

    // At scale 2 "_VGA" goes before the last dot, or at the end when there is no extension; a
    // leading dot does not start one. An empty name gets no suffix and gives just the folder.
    const std::u16string folder = u"\\P\\";
    struct PackCase {
        std::u16string value;
        int scale;
        std::u16string path;
    } packs[] = {
        {u"blue.pak", 1, u"\\P\\interfaces\\blue.pak"},  {u"blue.pak", 2, u"\\P\\interfaces\\blue_VGA.pak"},
        {u"blue", 2, u"\\P\\interfaces\\blue_VGA"},      {u".blue", 2, u"\\P\\interfaces\\.blue_VGA"},
        {u"a.b.pak", 2, u"\\P\\interfaces\\a.b_VGA.pak"}, {u"", 2, u"\\P\\interfaces\\"},
    };
    for (const auto& p : packs)
        EXPECT_EQ(PackPath(folder, p.value, p.scale), p.path) << std::string(p.value.begin(), p.value.end());
}

// A lookup goes on from where the last one stopped, so the order of the reads decides which of two
// equal keys is found. SkinGeneral stands twice here, and the second one must win.
TEST(SkinSettingsTest, KeysFoundInAnyCaseAndOrderWithWrapAround) {
    SettingsReader reader;
    reader.LoadText("SkinGeneral=late.pak\n"
                    "color_barbtm   =   0,0,255\n"
                    "Color_Content=10,20\n"
                    "Color_TextBarContent=\n"
                    "SkinGeneral = gen.pak\n"
                    "SkinKaloOption=opt.pak\n");
    const SkinSettings skin = SkinSettings::FromReader(reader, u"\\P\\", 1);
    EXPECT_EQ(skin.barColour, ce::RGB(0, 0, 255));
    EXPECT_EQ(skin.barTextColour, ce::RGB(255, 255, 255)) << "missing: the default";
    EXPECT_EQ(skin.contentColour, ce::RGB(0, 0, 0)) << "two numbers: black";
    EXPECT_EQ(skin.contentTextColour, ce::RGB(255, 255, 255)) << "empty: the default";
    EXPECT_EQ(skin.generalPack, u"\\P\\interfaces\\gen.pak") << "the occurrence after the previous key's line";
    EXPECT_EQ(skin.optionPack, u"\\P\\interfaces\\opt.pak");

    // Loading again replaces the earlier text. The first lookup ends on the last line, so the next
    // has to start over at the top to find SkinGeneral.
    reader.LoadText("SkinGeneral=first.pak\nSkinKaloOption=o.pak\n");
    EXPECT_EQ(reader.FindNext(u"SkinKaloOption"), u"o.pak");
    EXPECT_EQ(reader.FindNext(u"SkinGeneral"), u"first.pak") << "the lookup wraps to the top";
    // A key that is nowhere in the text ends the search after one round with nullopt.
    EXPECT_EQ(reader.FindNext(u"Missing"), std::nullopt);
}

} // namespace
} // namespace taskwarden
