// The console's profiles and favourite cities: what `profiles`, `profile show` and `cities` print, and
// that `cities add` and `cities remove` leave a `fav_cities.dat` that Skyfetch reads as the list says.

#include "device/console/Console.h"
#include "tests/common/DeviceFixture.h"
#include "weather/CityList.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using travona::ConsoleResult;

// Exercises the profile and city commands against real files on the emulated phone, so that the
// printed text and the bytes left behind are both checked. A test writes a file through the
// fixture, runs a command and compares the answer; edits are then read back raw, or through
// CityList::Read, which is the reader the console must agree with. Commands expected to succeed go
// through the fixture's Console, and refusals go through Try, which hands back the result instead.
// HomeEntry and WorkEntry spell out the two example entries byte for byte, so expected files can
// be built by joining them.
constexpr const char16_t* kCitiesPath = u"\\Program Files\\Travona\\fav_cities.dat";
constexpr const char16_t* kProgramFolder = u"\\Program Files\\Travona\\";
constexpr std::size_t kEntryOverhead = 5; // the three field separators, the digit and the end mark

// The list of the city list's own example: a provider A city, a provider B city, and text after the
// last entry that the reader ignores.
const std::string kExampleList = std::string("Home\x04"
                                             "0\x04\x04"
                                             "4368\x05"
                                             "Work\x04"
                                             "1\x04http://m.example.test/w1\x04W1\x05"
                                             "Rest");

// The literal is split because a hex escape takes as many hex digits as follow it: "\x04" directly
// before "0" or "4368" would be read as one longer escape. The bytes are title, 04, provider
// digit, 04, empty address, 04, key, 05.
std::string HomeEntry() {
    return std::string("Home\x04"
                       "0\x04\x04"
                       "4368\x05");
}
// Unlike the Home entry this one fills the address field, which stands before the key in the file,
// although the command line and the listing put the key first.
std::string WorkEntry() {
    return std::string("Work\x04"
                       "1\x04http://m.example.test/w1\x04W1\x05");
}

class SettingsCommandsTest : public travona::testing::DeviceFixture {
protected:
    // A command that may fail, for the refusals.
    ConsoleResult Try(const std::string& line) {
        // The console is made on the first call and kept, so later calls in the same test go to
        // the same one.
        if (!m_console)
            m_console = std::make_unique<travona::Console>(phone());
        auto words = travona::Console::SplitLine(line);
        // EXPECT_TRUE records a failure but does not return, so the next line must still guard
        // against dereferencing an empty result.
        EXPECT_TRUE(words) << line;
        return words ? m_console->Execute(*words) : ConsoleResult{false, "unsplittable", false};
    }

    // What Skyfetch itself reads from the list now.
    std::vector<skyfetch::CityEntry> SkyfetchReads() {
        // The scope has to be open while the list is read, and it stays open until the entries
        // have been returned.
        ce::Device::HostScope scope(device());
        return skyfetch::CityList::Read(kProgramFolder);
    }

    std::vector<std::string> ProgramFolderNames() {
        std::vector<std::string> names;
        // A directory iterator gives names in no set order, so callers may search this list but
        // must not rely on positions in it.
        for (const auto& entry : std::filesystem::directory_iterator(HostPath(u"\\Program Files\\Travona")))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::unique_ptr<travona::Console> m_console;
};

TEST_F(SettingsCommandsTest, ProfilesListsTheFilesSortedWithoutRegardToCase) {
    WriteFile(u"\\Program Files\\Travona\\profiles\\work", "SoundMode=Normal\r\n");
    WriteFile(u"\\Program Files\\Travona\\profiles\\Away", "SoundMode=Silent\r\n");
    WriteFile(u"\\Program Files\\Travona\\profiles\\beach.txt", "RingType=Ring\r\n");
    // A directory among the profiles, which the listing must leave out.
    std::filesystem::create_directories(HostPath(u"\\Program Files\\Travona\\profiles") / "Old");

    EXPECT_EQ(Console("profiles"), "Away\nbeach.txt\nMeeting\nNormal\nSilent\nwork\n");
}

TEST_F(SettingsCommandsTest, ProfilesWithoutTheFolderSaysSo) {
    std::filesystem::remove_all(HostPath(u"\\Program Files\\Travona\\profiles"));
    const ConsoleResult result = Try("profiles");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "There is no profile folder \\Program Files\\Travona\\profiles.");
}

// The file's 0xE9 must come out as U+00E9, CR LF as a single line feed, and the last line, which
// has no line end, must gain one. The spaces around the first equals sign are kept.
TEST_F(SettingsCommandsTest, ProfileShowPrintsTheTextAsProfilixReadsIt) {
    // Line ends CR LF, and the file is in the phone's code page (1252: 0xE9 is e acute).
    WriteFile(u"\\Program Files\\Travona\\profiles\\Caf\u00e9",
              "SoundMode = Vibration\r\nRingType=Ring\xe9\r\nx");
    EXPECT_EQ(Console("profile show Caf\u00e9"), "SoundMode = Vibration\nRingType=Ring\u00e9\nx\n");
    // The stored name is Silent, so this also shows that the lookup ignores case. The 17
    // characters are the first line with its line feed; the rest of the profile is not compared.
    EXPECT_EQ(Console("profile show silent").substr(0, 17), "SoundMode=Silent\n");
}

TEST_F(SettingsCommandsTest, ProfileShowRefusesNamesOutsideTheFolderAndMissingOnes) {
    // Something a name that leaves the folder would find.
    WriteFile(u"\\Program Files\\Travona\\secret", "SoundMode=Silent\r\n");
    // Old exists but is a directory, so it must be reported as missing just as Work is, which does
    // not exist at all.
    std::filesystem::create_directories(HostPath(u"\\Program Files\\Travona\\profiles") / "Old");
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"profile show ..\\secret", "without \\, / or \"..\""},
        {"profile show ../secret", "without \\, / or \"..\""},
        {"profile show ..", "without \\, / or \"..\""},
        {"profile show \"\"", "without \\, / or \"..\""},
        {"profile show Work", "There is no profile \"Work\""},
        {"profile show Old", "There is no profile \"Old\""},
        {"profile show", "profile takes show"},
        {"profile save Normal", "profile takes show"},
    };
    for (const auto& c : cases) {
        const ConsoleResult result = Try(c.line);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_NE(result.text.find(c.says), std::string::npos) << c.line << ": " << result.text;
    }
}

TEST_F(SettingsCommandsTest, CitiesListsWhatSkyfetchReadsWithTheTitles) {
    EXPECT_EQ(Console("cities"), "");
    // The list is only the first line of the file, so the complete entry after the line feed must
    // not be shown, and neither must "Rest", which has no end mark.
    WriteFile(kCitiesPath, kExampleList + "\nHidden\x04"
                                          "0\x04\x04"
                                          "1\x05");
    // Digit 0 is printed as provider A and 1 as B. Only the B city has an address to print, after
    // its key.
    EXPECT_EQ(Console("cities"), "1 Home A 4368\n2 Work B W1 http://m.example.test/w1\n");
}

// The new entries belong between the last end mark and "Rest". If they were appended to the file
// they would land on the second line, which Skyfetch does not read.
TEST_F(SettingsCommandsTest, AddingPutsTheCityAfterTheLastEntryAndKeepsEveryOtherByte) {
    WriteFile(kCitiesPath, kExampleList + "\nsecond line");
    // The provider letter is accepted in lower case, and the quotes make the title one word
    // without being stored.
    Console("cities add \"New York\" a 27612");
    Console("cities add Z\u00fcrich B Z1 http://m.example.test/z1");

    EXPECT_EQ(ReadFile(kCitiesPath), HomeEntry() + WorkEntry() +
                                         "New York\x04"
                                         "0\x04\x04"
                                         "27612\x05"
                                         "Z\xfc"
                                         "rich\x04"
                                         "1\x04http://m.example.test/z1\x04Z1\x05"
                                         "Rest\nsecond line");
    // A title with a space is printed in quotes again, in the form that the command takes.
    EXPECT_EQ(Console("cities"),
              "1 Home A 4368\n2 Work B W1 http://m.example.test/w1\n3 \"New York\" A 27612\n"
              "4 Z\u00fcrich B Z1 http://m.example.test/z1\n");
    const std::vector<skyfetch::CityEntry> read = SkyfetchReads();
    // This must stop the test on a short list, because the entries at 2 and 3 are indexed next.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[2], (skyfetch::CityEntry{0, u"", u"27612"}));
    EXPECT_EQ(read[3], (skyfetch::CityEntry{1, u"http://m.example.test/z1", u"Z1"}));
    // Written aside and put in place: nothing else is left in the folder.
    for (const std::string& name : ProgramFolderNames())
        EXPECT_EQ(name.find("fav_cities.dat."), std::string::npos) << name;
}

TEST_F(SettingsCommandsTest, ACyrillicPhoneKeepsCyrillicTitlesInItsOwnCodePage) {
    // Set before the add, since the title is converted to the phone's code page when the file is
    // written. In 1251 the six letters become the six bytes CC EE F1 EA E2 E0.
    device().settings().code_page = 1251;
    std::filesystem::remove(HostPath(kCitiesPath));
    Console("cities add \u041c\u043e\u0441\u043a\u0432\u0430 A 27612");
    EXPECT_EQ(ReadFile(kCitiesPath), std::string("\xcc\xee\xf1\xea\xe2\xe0\x04"
                                                 "0\x04\x04"
                                                 "27612\x05"));
    EXPECT_EQ(Console("cities"), "1 \u041c\u043e\u0441\u043a\u0432\u0430 A 27612\n");
}

TEST_F(SettingsCommandsTest, AddingToAMissingListMakesTheFile) {
    std::filesystem::remove(HostPath(kCitiesPath));
    Console("cities add Home A 4368");
    EXPECT_EQ(ReadFile(kCitiesPath), HomeEntry());
}

// The entry without a title takes no number, so city 2 is Work although it is the third entry in
// the file. Its bytes, like the trailing "Rest", must survive both removals.
TEST_F(SettingsCommandsTest, RemovingTakesOutOneEntryAndLeavesWhatSkyfetchSkips) {
    const std::string skipped = "\x04no title\x05";
    WriteFile(kCitiesPath, HomeEntry() + skipped + WorkEntry() + "Rest");
    Console("cities remove 2");
    EXPECT_EQ(ReadFile(kCitiesPath), HomeEntry() + skipped + "Rest");
    Console("cities remove 1");
    EXPECT_EQ(ReadFile(kCitiesPath), skipped + "Rest");
    EXPECT_EQ(Console("cities"), "");
}

// The Cyrillic title is refused here because code page 1252 has no such letters, while a 1251
// phone takes it. Cities are numbered from 1, so 0 and 3 are both outside a list of two.
TEST_F(SettingsCommandsTest, RefusedEditsSaySoAndLeaveTheFileAsItWas) {
    WriteFile(kCitiesPath, kExampleList);
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"cities add \"\" A 1", "needs a title"},
        {"cities add \"Ho\tme\" A 1", "control characters"},
        {"cities add Home C 1", "The provider is A or B."},
        {"cities add Home B 1", "needs the address of its page"},
        {"cities add Home A ..\\x", "city key"},
        {"cities add Home A a/b", "city key"},
        {"cities add Home A \"\"", "city key"},
        {"cities add \u041c\u043e\u0441\u043a\u0432\u0430 A 27612", "code page 1252"},
        {"cities add Home", "cities add takes"},
        {"cities add Home A 1 http://x extra", "cities add takes"},
        {"cities remove 3", "There is no city 3; the list has 2."},
        {"cities remove 0", "There is no city 0; the list has 2."},
        {"cities remove first", "cities remove takes"},
        {"cities move 1 2", "cities takes"},
    };
    for (const auto& c : cases) {
        const ConsoleResult result = Try(c.line);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_NE(result.text.find(c.says), std::string::npos) << c.line << ": " << result.text;
    }
    // Compared once after the whole table, so a write by any of the refused commands would show
    // here.
    EXPECT_EQ(ReadFile(kCitiesPath), kExampleList);
}

TEST_F(SettingsCommandsTest, AnAddMustFitThePartOfTheLineThatSkyfetchReads) {
    WriteFile(kCitiesPath, HomeEntry());
    const std::size_t room = skyfetch::CityList::kMaxLineBytes - HomeEntry().size();
    // With the one-byte key the entry takes (room - 5) + 5 + 1 = room + 1 bytes.
    const std::string tooLong(room - kEntryOverhead, 'x'); // with the key "k", one byte past the end
    const ConsoleResult refused = Try("cities add " + tooLong + " A k");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.text.find("2591 bytes"), std::string::npos) << refused.text;

    // One character less makes the line exactly kMaxLineBytes long, which must still be accepted
    // and read in full.
    Console("cities add " + tooLong.substr(1) + " A k");
    EXPECT_EQ(ReadFile(kCitiesPath).size(), skyfetch::CityList::kMaxLineBytes);
    const std::vector<skyfetch::CityEntry> read = SkyfetchReads();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].cityKey, u"k");
}

} // namespace
