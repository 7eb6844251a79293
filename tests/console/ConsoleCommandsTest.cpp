// The console's command table as a user meets it on a booted phone: help, the sizes and points it
// refuses, what `programs` offers and how `start` opens it, and the words beside the message numbers.

#include "device/console/Console.h"
#include "device/console/ScreenSizes.h"
#include "device/stock/StandInLog.h"
#include "platform/shell/Shortcut.h"
#include "platform/user/User.h"
#include "support/ScreenLayout.h"
#include "tests/common/DeviceFixture.h"

#include <algorithm>

namespace {

using travona::ConsoleResult;

// Keeps a console of its own beside the fixture's Console method, made at the first Run and used
// for the rest of the test. Run returns the whole result, so a test can read both whether a
// command was taken and what it answered. The class is spelled travona::Console throughout because
// the inherited method hides the short name.
class ConsoleCommands : public travona::testing::DeviceFixture {
  protected:
    // One command whose refusal the test wants to read.
    ConsoleResult Run(const std::string& line) {
        if (!m_refusals)
            m_refusals = std::make_unique<travona::Console>(phone());
        // The line's quotes must close: SplitLine gives no words for an unclosed one, and there
        // would be nothing to execute.
        return m_refusals->Execute(*travona::Console::SplitLine(line));
    }

  private:
    std::unique_ptr<travona::Console> m_refusals;
};

TEST_F(ConsoleCommands, HelpListsEveryCommandOnceAndDescribesOne) {
    const ConsoleResult list = Run("help");
    ASSERT_TRUE(list.ok);
    travona::Console console(phone());
    for (const std::string& name : console.CommandNames()) {
        // Each command's synopsis starts a line of the list with its own name.
        const std::string listed = "\n" + list.text;
        // The line break put before the list lets its first line match like the others. A name
        // must be followed by a blank or by the end of the line, so that one which merely begins a
        // longer name does not count as found.
        EXPECT_TRUE(listed.find("\n" + name + " ") != std::string::npos ||
                    listed.find("\n" + name + "\n") != std::string::npos)
            << name;
    }
    const ConsoleResult tap = Run("help tap");
    ASSERT_TRUE(tap.ok);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(tap.text.rfind("tap X Y\n", 0), 0u) << tap.text;
    EXPECT_FALSE(Run("help frobnicate").ok);
    const ConsoleResult unknown = Run("frobnicate");
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.text.find("help lists them"), std::string::npos) << unknown.text;
}

TEST_F(ConsoleCommands, OnlyTheSkinsTwelveSizesAreTakenAndTheRefusalListsThem) {
    // Ties the console's table to the skin's layouts: a size added to the table without a layout
    // of its own would be classified as Other and fail here.
    for (const auto& size : travona::SupportedScreenSizes())
        EXPECT_NE(support::ClassifyScreen(size.width, size.height), support::ScreenLayout::Other)
            << size.width << "x" << size.height;
    // Three well-formed sizes that are not in the table, then one without a height and one that is
    // no size; all five must get the same list in answer.
    for (const char* line : {"rotate 4000x4000", "rotate 1000x1000", "rotate 0x0", "rotate 240x", "rotate big"}) {
        const ConsoleResult refused = Run(line);
        EXPECT_FALSE(refused.ok) << line;
        EXPECT_NE(refused.text.find(travona::SupportedScreenSizeList()), std::string::npos) << refused.text;
    }
    // The turn has to come first, since the taps are judged by the new screen: at 320x240 the last
    // point is 319,239, and 239,319, the far corner of the upright screen, now lies below the
    // edge.
    EXPECT_TRUE(Run("rotate 320x240").ok);
    EXPECT_TRUE(Run("tap 319 239").ok);
    EXPECT_FALSE(Run("tap 239 319").ok);
}

TEST_F(ConsoleCommands, StylusPointsOffTheScreenAndCountsTooLargeAreRefusedWithTheReason) {
    struct Case {
        const char* line;
        bool ok;
        const char* reason;
    } cases[] = {
        {"tap 0 0", true, ""},
        {"tap 239 319", true, ""},
        {"tap 240 100", false, "X from 0 to 239, Y from 0 to 319"},
        {"down 10 320", false, "X from 0 to 239, Y from 0 to 319"},
        {"move -1 5", false, "X from 0 to 239"},
        {"up 5 99999", false, "240x320 screen"},
        {"tap 5", false, "X and Y"},
        {"sms 2147483647", true, ""},
        {"sms 2147483648", false, "from 0 to 2147483647"},
        {"missed -1", false, "from 0 to 2147483647"},
    };
    // The phone starts at 240x320, so 239 and 319 are the last coordinates taken and 240 or 320
    // the first refused. Counts end at 2147483647, the largest signed 32-bit number, and one more
    // is refused rather than wrapped to a negative.
    for (const Case& c : cases) {
        const ConsoleResult result = Run(c.line);
        EXPECT_EQ(result.ok, c.ok) << c.line << ": " << result.text;
        EXPECT_NE(result.text.find(c.reason), std::string::npos) << c.line << ": " << result.text;
    }
}

TEST_F(ConsoleCommands, ProgramsListsWhatWouldStartWithShortcutsAtAnyDepthAndStartOpensThem) {
    std::filesystem::create_directories(HostPath(u"\\Windows\\Start Menu\\Programs") / "Games" / "Deep");
    // Two folders below Programs, while Lock.lnk lies above it in the Start Menu itself, so the
    // search must cover both the top and the depth.
    WriteFile(u"\\Windows\\Start Menu\\Programs\\Games\\Deep\\Inbox.lnk",
              ce::ShortcutText(u"\\Windows\\tmail.exe", u""));
    WriteFile(u"\\Windows\\Start Menu\\Lock.lnk", ce::ShortcutText(u"\\Program Files\\Travona\\Lockveil.exe", u""));
    WriteFile(u"\\Windows\\Start Menu\\Nowhere.lnk", ce::ShortcutText(u"\\Windows\\missing.exe", u""));
    WriteFile(u"\\Windows\\Start Menu\\readme.txt", "not a shortcut");
    // A program file whose image this phone does not have, as a suite program not built yet.
    WriteFile(u"\\Program Files\\Travona\\Ghost.exe", "TRAVONA-IMAGE ghost\r\n");
    const std::string listed = Console("programs");
    // The line break added to the path makes it match only at the end of a line, so a longer path
    // that contains it is not taken for it.
    const auto at = [&](const char* path) { return listed.find(std::string(path) + "\n"); };
    EXPECT_NE(at("\\Windows\\Start Menu\\Lock.lnk"), std::string::npos) << listed;
    EXPECT_NE(at("\\Windows\\Start Menu\\Programs\\Games\\Deep\\Inbox.lnk"), std::string::npos) << listed;
    EXPECT_NE(at("\\Program Files\\Travona\\Lockveil.exe"), std::string::npos) << listed;
    EXPECT_NE(at("\\Windows\\tmail.exe"), std::string::npos) << listed;
    for (const char* absent : {"Nowhere.lnk", "readme.txt", "Ghost.exe"})
        EXPECT_EQ(listed.find(absent), std::string::npos) << absent << " in\n" << listed;
    // Shortcuts come before programs.
    EXPECT_LT(at("\\Windows\\Start Menu\\Lock.lnk"), at("\\Program Files\\Travona\\Lockveil.exe"));

    // A shortcut starts its target; one that points nowhere, or is missing, says so.
    EXPECT_TRUE(Run("start \"\\Windows\\Start Menu\\Programs\\Games\\Deep\\Inbox.lnk\"").ok);
    // Lets the started program run until it has its window; the listing on the next line depends
    // on that.
    Idle();
    EXPECT_NE(Console("windows").find("tmail.exe"), std::string::npos);
    EXPECT_FALSE(Run("start \"\\Windows\\Start Menu\\Nowhere.lnk\"").ok);
    EXPECT_FALSE(Run("start \"\\Windows\\Start Menu\\Missing.lnk\"").ok);
}

TEST_F(ConsoleCommands, MessagesExplainTheNumbersTheyKnowAndLeaveTheRestAsTheyAre) {
    // The messages are put straight into the log, so no program has to send them. WM_USER is 1024,
    // which is why 107 above it is listed as 1131 and 0x8000 as 32768.
    auto& log = device().service<travona::StandInLog>();
    log.Record("lumidesk", ce::WM_USER + 107, 1, 0);
    log.Record("lumidesk", ce::WM_USER + 107, 0, 1);
    log.Record("lumidesk", ce::WM_USER + 400, 99, 99);
    log.Record("lumidesk", ce::WM_USER + 400, 2, 503);
    log.Record("lumidesk", ce::WM_USER + 1983, 3, 0);
    log.Record("hhtaskbar", 0x8000, 523, 2);
    log.Record("lumidesk", ce::WM_USER + 5, 0, 0);
    // An explanation follows a tab and depends on the message's two values as well as on its
    // number: 1131 reads differently for 1 0 and for 0 1. The last message, 1029, is not known and
    // its line ends without a tab.
    EXPECT_EQ(Console("messages explain"), "lumidesk 1131 1 0\tProfilix: the profile is applied\n"
                                           "lumidesk 1131 0 1\tProfilix: the phone does not match the profile\n"
                                           "lumidesk 1424 99 99\tSkyfetch: an update of every city begins\n"
                                           "lumidesk 1424 2 503\tSkyfetch: update 2 wrote its forecast (reply slot 3)\n"
                                           "lumidesk 3007 3 0\tFacefetch: no contact matched\n"
                                           "hhtaskbar 32768 523 2\tProfilix: the sound mode is now silent\n"
                                           "lumidesk 1029 0 0\n");
    // The plain listing keeps its format.
    EXPECT_EQ(Console("messages").find('\t'), std::string::npos);
}

TEST_F(ConsoleCommands, SettingsNameTheKeysAndTheValuesProgramsTakeWhileTheyAreAbsent) {
    // Only this value is written. Its 0 must therefore come from the registry, while the 1
    // expected for ShowNearestAppointment is what stands in for a value that is absent. Every line
    // has five words: root, key, value name, type and data.
    SetRegDword(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lockveil", u"ShowWeather", 0);
    const std::string settings = Console("settings");
    EXPECT_NE(settings.find("HKCU Software\\Halvora\\Travona\\Lockveil ShowWeather dword 0\n"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("HKCU Software\\Halvora\\Travona\\Lockveil ShowNearestAppointment dword 1\n"),
              std::string::npos)
        << settings;
    // Each line reads back as the console splits words.
    for (std::size_t from = 0, end; (end = settings.find('\n', from)) != std::string::npos; from = end + 1)
        EXPECT_EQ(travona::Console::SplitLine(settings.substr(from, end - from))->size(), 5u);
}

TEST_F(ConsoleCommands, ClockWithoutATimePrintsTheDevicesTime) {
    EXPECT_EQ(Console("clock"), "2009-03-07T10:00:00\n");
    // The next reading must match to the second, so the device's clock may not move on by itself
    // between the two commands.
    Console("clock 2010-01-02T03:04:05");
    EXPECT_EQ(Console("clock"), "2010-01-02T03:04:05\n");
}

} // namespace
