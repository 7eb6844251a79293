// Console scripts: the vocabulary that `travona script`, `travona ctl` and the viewer share.

#include "device/console/Console.h"
#include "platform/user/User.h"
#include "shared/TodayItem.h"
#include "tests/common/DeviceFixture.h"

#include <fstream>
#include <sstream>

namespace {

using travona::Console;
using travona::testing::TempRoot;

// WM_USER is 1024, so this is the 1424 that `messages` prints.
constexpr ce::UINT WM_TODAY_WEATHER = ce::WM_USER + 400;

// A small windowed program: a tap on its window tells the Today item (99, 99), as a weather run does.
int TapperMain(ce::HINSTANCE, const std::u16string&, int) {
    ce::WNDCLASS wc;
    wc.lpszClassName = u"Tapper";
    wc.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
        if (m == ce::WM_LBUTTONUP) {
            // Without a Today item the tap sends nothing, and the script's message log would lack
            // its line.
            if (ce::HWND today = travona::FindTodayItem())
                ce::SendMessage(today, WM_TODAY_WEATHER, 99, 99);
            return 0;
        }
        // Ends the message loop below, since GetMessage returns 0 for the quit message, and with
        // it the program.
        if (m == ce::WM_DESTROY)
            ce::PostQuitMessage(0);
        return ce::DefWindowProc(h, m, w, l);
    };
    ce::RegisterClass(&wc);
    // Placed at 20,100 with a size of 200 by 100, so it reaches to 220,200 and the script's tap at
    // 120,150 hits its middle.
    ce::CreateWindowEx(ce::WS_EX_TOPMOST, u"Tapper", u"Tapper", ce::WS_VISIBLE, 20, 100, 200, 100, ce::HWND{}, ce::HMENU{},
                       ce::HINSTANCE{}, nullptr);
    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
        ce::DispatchMessage(&msg);
    return 0;
}

int RunScript(const std::string& script, const std::filesystem::path& root, std::string& out, std::string& err) {
    std::istringstream in(script);
    std::ostringstream o, e;
    // The callback gives the script's device the image "tapper", the name that the text in
    // tapper.exe refers to; `start` needs both the file and the image.
    const int code = Console::RunScript(in, root, o, e, [](ce::Device& device) {
        device.RegisterImage(u"tapper", TapperMain);
    });
    out = o.str();
    err = e.str();
    return code;
}

TEST(ScriptTest, AScriptStartsAProgramTapsItAndReadsWhatTheTodayItemGot) {
    TempRoot root;
    std::filesystem::create_directories(root.path() / "fs" / "Windows");
    // Written on the host before the script boots its device, whose files lie under "fs" in the
    // root.
    std::ofstream(root.path() / "fs" / "Windows" / "tapper.exe") << "TRAVONA-IMAGE tapper\r\n";
    std::string out, err;
    // The first `idle` lets the program make its window before the tap, the second lets the tap be
    // handled before the log is read.
    const int code = RunScript("boot 240x320\n"
                         "# the program's window lies at 20,100 to 220,200\n"
                         "clock 2009-03-07T10:00:00\n"
                         "start tapper.exe\n"
                         "idle\n"
                         "tap 120 150\n"
                         "idle\n"
                         "messages\n"
                         "windows\n",
                         root.path(), out, err);
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(out.find("lumidesk 1424 99 99\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Tapper \"Tapper\" visible 20,100,220,200 tapper.exe"), std::string::npos) << out;
    EXPECT_NE(out.find("HHTaskBar \"\" visible 0,0,240,26 shell32.exe"), std::string::npos) << out;
}

TEST(ScriptTest, ErrorsNameTheLineAndStopTheScript) {
    TempRoot root;
    std::string out, err;
    EXPECT_EQ(RunScript("boot 240x320\nidle\nfrobnicate 1\nmessages\n", root.path(), out, err), 1);
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    EXPECT_EQ(RunScript("boot 240x320\nstart \"Missing.exe\n", root.path(), out, err), 2);
    EXPECT_EQ(RunScript("boot 240x320\nstart Missing.exe\n", root.path(), out, err), 1);
    EXPECT_NE(err.find("no such program"), std::string::npos) << err;
}

TEST(ScriptTest, LinesSplitOnBlanksAndQuotesKeepEverythingInside) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"reg set HKCU \"Software\\Halvora\\Travona\\Lumidesk\" PathRes sz \"\\Program Files\\Travona\\\"",
         {"reg", "set", "HKCU", "Software\\Halvora\\Travona\\Lumidesk", "PathRes", "sz", "\\Program Files\\Travona\\"}},
        {"call 5551234 \"Ann \"\"Annie\"\" Lee\"", {"call", "5551234", "Ann \"Annie\" Lee"}},
        {"  tap   10\t20 ", {"tap", "10", "20"}},
        {"", {}},
    };
    // A backslash escapes nothing: in the first case the quote after "Travona\" closes the word,
    // and the backslash stays. Only a doubled quote puts one inside a word, and runs of blanks and
    // tabs separate words just once.
    for (const auto& c : cases) {
        auto words = Console::SplitLine(c.line);
        ASSERT_TRUE(words) << c.line;
        EXPECT_EQ(*words, c.words) << c.line;
    }
    EXPECT_FALSE(Console::SplitLine("start \"unclosed"));
}

} // namespace
