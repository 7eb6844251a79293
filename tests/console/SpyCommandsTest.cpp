// The message spy (`spy`, `spy log`, `spy off`, `spy clear`), `window at`, and `record`: a session
// recorded on one phone replays on a fresh one to the same screen.

#include "device/console/Console.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <fstream>
#include <sstream>

namespace travona::testing {
namespace {

// Checks what the spy logs by making windows whose messages are known, running console commands
// and picking the printed log apart. Lines and MessageWords turn a log into rows and message
// names, and MakeWindow gives a window owned by the test's own thread, so messages can be sent to
// it directly. A spy must be started before the messages it is to catch, and posted ones need Idle
// before the log is read. The recording test stands apart from the fixture: it runs two whole
// scripts on separate roots and compares their screenshots.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The message word (the fourth) of each log line.
std::vector<std::string> MessageWords(const std::string& log) {
    std::vector<std::string> words;
    for (const auto& line : Lines(log)) {
        // Words are split at white space, so this holds only for window classes without a space in
        // their name. A line of fewer than four words gives an empty entry.
        std::istringstream in(line);
        std::string time, window, cls, message;
        in >> time >> window >> cls >> message;
        words.push_back(message);
    }
    return words;
}

class SpyCommandsTest : public DeviceFixture {
protected:
    // A new console is made for each call over the same phone, and the result is returned so that
    // refusals can be examined. The line must be splittable, because the split is dereferenced
    // unchecked.
    ConsoleResult Run(const std::string& line) {
        travona::Console console(phone());
        return console.Execute(*travona::Console::SplitLine(line));
    }

    // A window of the calling host scope's thread, with a procedure that answers 42 to 0x0410. The
    // scope must outlive the window: its thread owns it.
    static ce::HWND MakeWindow(const char16_t* cls, ce::HWND parent, ce::DWORD style) {
        ce::WNDCLASS wc;
        wc.lpszClassName = cls;
        // The answer 42 is easy to recognise in the log, where it appears as 0x0000002A. Other
        // messages go to the default procedure.
        wc.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
            return m == 0x0410 ? 42 : ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc);
        return ce::CreateWindowEx(0, cls, u"Spied", style, 0, 30, 100, 100, parent, ce::HMENU{}, ce::HINSTANCE{},
                                  nullptr);
    }
};

TEST_F(SpyCommandsTest, AChildsWholeLifeIsLoggedInOrderUnderItsSpiedParent) {
    ce::Device::HostScope scope(device());
    const ce::HWND parent = MakeWindow(u"SpyParent", ce::HWND{}, ce::WS_VISIBLE);
    // The spy starts before the child exists; otherwise the child's WM_CREATE would be missed.
    Console("spy class:SpyParent --children");
    const ce::HWND child = MakeWindow(u"SpyChild", parent, ce::WS_CHILD | ce::WS_VISIBLE);
    ce::DestroyWindow(child);
    const auto words = MessageWords(Console("spy log class:SpyParent"));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "WM_CREATE");
    const auto destroy = std::find(words.begin(), words.end(), "WM_DESTROY");
    ASSERT_NE(destroy, words.end());
    // If WM_SIZE were absent the search would give the end of the list, which does not lie before
    // WM_DESTROY, so this checks its presence as well as its order.
    EXPECT_LT(std::find(words.begin(), words.end(), "WM_SIZE"), destroy);
    // Without --children the parent's log would hold none of the child's messages.
    Console("spy class:SpyParent");
    MakeWindow(u"SpyChild", parent, ce::WS_CHILD | ce::WS_VISIBLE);
    EXPECT_EQ(Console("spy log class:SpyParent"), "");
}

TEST_F(SpyCommandsTest, SentMessagesCarryTheirResultAndPostedOnesComeInTheOrderSeen) {
    const std::string handle = Console("window open SpyTest Spied --keep");
    Idle();
    // The filter takes numbers and message names mixed. 0x000E, sent below, is WM_GETTEXTLENGTH.
    Console("spy class:SpyTest --only 0x0401,0x0402,WM_GETTEXTLENGTH");
    // 0x0402 is posted before 0x0401, so a log sorted by message number would fail the checks
    // below.
    Console("post class:SpyTest 0x0402 1 2");
    Console("post class:SpyTest 0x0401 3 4");
    // Lets the window take both posted messages before the send, which fixes the send as the third
    // line.
    Idle();
    Console("send class:SpyTest 0x000E 0 0");
    const auto lines = Lines(Console("spy log class:SpyTest"));
    ASSERT_EQ(lines.size(), 3u);
    // The answer is 0x, eight hex digits and a line feed; the first ten characters are the handle.
    const std::string window = handle.substr(0, 10);
    EXPECT_NE(lines[0].find(" " + window + " SpyTest 0x0402 0x00000001 0x00000002"), std::string::npos) << lines[0];
    // A posted message has no sender waiting for a result, so its line has no arrow.
    EXPECT_EQ(lines[0].find("->"), std::string::npos);
    EXPECT_NE(lines[1].find(" 0x0401 0x00000003 0x00000004"), std::string::npos) << lines[1];
    // The title "Spied" is five characters long.
    EXPECT_NE(lines[2].find(" WM_GETTEXTLENGTH 0x00000000 0x00000000 -> 0x00000005"), std::string::npos) << lines[2];

    // --since gives only what came later, each line after its sequence number.
    std::istringstream first(Console("spy log class:SpyTest --since 0"));
    std::string sequence;
    first >> sequence;
    const auto later = Lines(Console("spy log class:SpyTest --since " + sequence));
    EXPECT_EQ(later.size(), 2u);

    Console("spy off class:SpyTest");
    Console("post class:SpyTest 0x0401 5 6");
    Idle();
    EXPECT_EQ(Lines(Console("spy log class:SpyTest")).size(), 3u) << "stopped, the log stays";
    Console("spy clear class:SpyTest");
    // Clearing drops the log itself, where stopping kept it, so asking for it is now refused.
    EXPECT_FALSE(Run("spy log " + window).ok);
}

// Of 10050 messages the log holds the last 10000, so numbers 0 to 49 are gone. The oldest kept is
// 50, or 0x32, and the newest is 10049, or 0x2741.
TEST_F(SpyCommandsTest, TheRingKeepsTheNewestMessages) {
    ce::Device::HostScope scope(device());
    const ce::HWND window = MakeWindow(u"Busy", ce::HWND{}, 0);
    Console("spy class:Busy --only 0x0410");
    for (ce::WPARAM i = 0; i < 10050; ++i)
        ce::SendMessage(window, 0x0410, i, 0);
    const auto lines = Lines(Console("spy log class:Busy"));
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_NE(lines.front().find(" 0x0410 0x00000032 0x00000000 -> 0x0000002A"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find(" 0x0410 0x00002741 "), std::string::npos) << lines.back();
}

// The order matters: two refused attempts to spy on HHTaskBar come before the lines that expect
// nothing to spy on it, so a refused command must not leave a spy running. Column 240 is the first
// one outside a screen 240 wide.
TEST_F(SpyCommandsTest, RefusalsSayWhy) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"spy class:NoSuchWindow", "NoSuchWindow"},
        {"spy class:HHTaskBar --only WM_PAINT,NOT_A_MESSAGE", "NOT_A_MESSAGE"},
        {"spy class:HHTaskBar --wrong", "Usage"},
        {"spy off class:HHTaskBar", "Nothing spies"},
        {"spy log class:HHTaskBar", "Nothing spies"},
        {"window at 240 10", "from 0,0 to 239,319"},
    };
    for (const auto& c : cases) {
        const ConsoleResult result = Run(c.line);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_NE(result.text.find(c.reason), std::string::npos) << c.line << ": " << result.text;
    }
}

TEST_F(SpyCommandsTest, WindowAtNamesTheDeepestWindowUnderThePoint) {
    const std::string line = Console("window at 10 10");
    EXPECT_NE(line.find(" HHTaskBar \"\" "), std::string::npos) << line;
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, which the comparison of the two PNG files depends
    // on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Both texts are replaced, not extended, so a second call leaves only its own output. Outside the
// fixture, Console names the class here and not the fixture's method.
int RunScript(const std::string& script, const std::filesystem::path& root, std::string& out, std::string& err) {
    std::istringstream in(script);
    std::ostringstream o, e;
    const int code = Console::RunScript(in, root, o, e);
    out = o.str();
    err = e.str();
    return code;
}

TEST(RecordTest, ARecordedSessionReplaysOnAFreshPhoneToTheSameScreen) {
    // Two roots keep the phones apart, so the replay can draw on nothing that the live session
    // stored.
    TempRoot live, fresh;
    const auto script = live.path() / "session.txt";
    const auto liveShot = live.path() / "live.png";
    const auto replayShot = fresh.path() / "replay.png";
    std::string out, err;
    // Unlock by dragging the knob, a call rings and is answered, the phone is turned: with reads in
    // between that the recording leaves out.
    ASSERT_EQ(RunScript("boot 240x320\nadvance 3000\nrecord start\nstatus\nadvance 400\ndown 15 270\n"
                        "advance 30\nmove 120 270\nadvance 30\nmove 239 270\nadvance 30\nup 239 270\nadvance 900\n"
                        "windows\ncall 5551234 \"Ann Lee\"\nadvance 1200\nanswer\nadvance 700\nrotate 320x240\n"
                        "advance 1500\nrecord stop " + script.string() + "\nshot " + liveShot.string() + "\n",
                        live.path(), out, err),
              0)
        << err;
    // The shot in the first script comes after the recording has stopped, so the replay must ask
    // for its own.
    const std::string recorded = ReadAll(script);
    EXPECT_EQ(recorded.find("status"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("windows"), std::string::npos) << recorded;
    // The pauses are recorded with the pen moves, since the drag's timing is part of what is
    // replayed.
    EXPECT_NE(recorded.find("advance 30\nmove 120 270\n"), std::string::npos) << recorded;
    // The quotes must be kept, or the name would replay as two words.
    EXPECT_NE(recorded.find("call 5551234 \"Ann Lee\"\n"), std::string::npos) << recorded;
    // The replay gets only the recorded text and a shot command, so whatever brings a fresh phone
    // to the same state has to be in the recording.
    ASSERT_EQ(RunScript(recorded + "shot " + replayShot.string() + "\n", fresh.path(), out, err), 0) << err;
    EXPECT_EQ(ReadAll(replayShot), ReadAll(liveShot));
}

} // namespace
} // namespace travona::testing
