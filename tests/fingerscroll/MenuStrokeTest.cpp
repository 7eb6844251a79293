// Strokes on the menu bar, the left stroke's choice of window, and what Swipedeck leaves behind.

#include "tests/fingerscroll/SwipedeckFixture.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

namespace {

using swipedeck::testing::SwipedeckFixture;
using Events = std::vector<std::string>;

constexpr const char16_t* kTasksExe = u"\\Windows\\Tasks.exe";
constexpr int kBarTop = 268;
constexpr int kBarHeight = 26;
constexpr int kBarX = 120;
// Halfway down the bar, at 281, which leaves room for short strokes in any direction before the
// finger leaves the bar.
constexpr int kBarY = kBarTop + 13;

// Windows a left stroke must choose among, made top to bottom as the command line lists them:
// "title" for an application window, "=title" owned by the previous one, "^title" a pop-up, "-" an
// untitled window. The first window gets the menu bar.
class MenuStrokeTest : public SwipedeckFixture {
protected:
    // Adds the image for the windows to those of the base fixture; without the call to the base,
    // the pad and recorder images would be gone.
    void RegisterTestImages(ce::Device& device) override {
        SwipedeckFixture::RegisterTestImages(device);
        device.RegisterImage(u"tasks", [this](ce::HINSTANCE instance, const std::u16string& commandLine, int) {
            ce::WNDCLASS wc;
            wc.lpfnWndProc = ce::DefWindowProc;
            wc.hInstance = instance;
            for (const char16_t* name : {u"TaskFrame", u"menu_worker"}) {
                wc.lpszClassName = name;
                ce::RegisterClass(&wc);
            }
            // The bar holds the stylus from touch-down to release, so a stroke may leave it.
            wc.lpszClassName = u"ToolbarWindow32";
            wc.lpfnWndProc = [](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) -> ce::LRESULT {
                if (message == ce::WM_LBUTTONDOWN)
                    ce::SetCapture(hwnd);
                else if (message == ce::WM_LBUTTONUP)
                    ce::ReleaseCapture();
                return ce::DefWindowProc(hwnd, message, wParam, lParam);
            };
            ce::RegisterClass(&wc);
            std::vector<std::u16string> specs;
            // Splits at single spaces. For First Second the pieces end at 5 and 12, and start then
            // becomes 13, past the length, which ends the loop. The minimum replaces the value
            // find returns when no space is left.
            for (std::size_t start = 0; start <= commandLine.size();) {
                const std::size_t end = std::min(commandLine.find(u' ', start), commandLine.size());
                specs.push_back(commandLine.substr(start, end - start));
                start = end + 1;
            }
            // Made bottom first, so the first listed ends on top.
            std::vector<ce::HWND> made;
            // The list is walked backwards, so this is the window listed after the current one. In
            // =Owned Second, the owner of Owned is therefore Second, which already exists at that
            // point.
            ce::HWND previous;
            for (auto it = specs.rbegin(); it != specs.rend(); ++it) {
                std::u16string title = *it;
                ce::DWORD style = ce::WS_VISIBLE;
                // Stays a null handle unless the entry starts with an equals sign, which leaves an
                // ordinary window without an owner.
                ce::HWND owner;
                if (title == u"-")
                    title.clear();
                else if (title[0] == u'^')
                    style |= ce::WS_POPUP, title.erase(0, 1);
                else if (title[0] == u'=')
                    owner = previous, title.erase(0, 1);
                const ce::HWND hwnd = ce::CreateWindow(u"TaskFrame", title.c_str(), style, 0, 26, 240, 242, owner,
                                                       ce::HMENU{}, instance, nullptr);
                made.push_back(hwnd);
                previous = hwnd;
                // Brings each new window above the earlier ones, which gives the stacking order
                // the left stroke works through.
                ce::SetForegroundWindow(hwnd);
            }
            // The bar is a top-level window owned by the first listed application, and the toolbar
            // inside it is the window that receives the stylus. ForegroundTitle depends on this
            // ownership.
            const ce::HWND bar = ce::CreateWindow(u"menu_worker", u"", ce::WS_VISIBLE, 0, kBarTop, 240, kBarHeight,
                                                  made.back(), ce::HMENU{}, instance, nullptr);
            const ce::HWND toolbar = ce::CreateWindow(u"ToolbarWindow32", u"", ce::WS_CHILD | ce::WS_VISIBLE, 0, 0, 240,
                                                      kBarHeight, bar, ce::HMENU{}, instance, nullptr);
            {
                // This function runs in the started process and not on the test's thread, so the
                // handles are handed over under the lock, once they are complete.
                std::lock_guard guard(m_tasksMutex);
                m_windows = made;
                m_toolbar = toolbar;
            }
            // The bar was created after the last window had been brought forward, so the first
            // listed application is put in front again before messages are handled.
            ce::SetForegroundWindow(made.back());
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }

    // Recorder programs take the places of the two programs a stroke can start, so a start shows
    // up as an event. The windows have to exist before Swipedeck runs, hence the wait between the
    // two, and events from the start-up are dropped so that a test sees only its own.
    void StartTasks(const std::u16string& windows) {
        InstallImage(u"\\Program Files\\Travona\\TASKWARDEN.EXE", "recorder");
        InstallImage(u"\\Program Files\\Travona\\Taskflip.EXE", "recorder");
        InstallImage(kTasksExe, "tasks");
        Start(kTasksExe, windows);
        Idle();
        m_swipedeck = StartSwipedeck();
        TakeEvents();
    }

    // The stroke's moves, relative to the touch-down on the menu bar.
    void Stroke(const std::vector<std::pair<int, int>>& moves) {
        Down(kBarX, kBarY);
        for (auto [dx, dy] : moves) {
            Advance(10);
            Move(kBarX + dx, kBarY + dy);
        }
        Up(kBarX + moves.back().first, kBarY + moves.back().second);
    }

    std::u16string ForegroundTitle() {
        ce::Device::HostScope scope(device());
        // A tap on the menu bar brings the bar itself forward: its owner is the application in front.
        ce::HWND foreground = ce::GetForegroundWindow();
        // An owned window is replaced by its owner, one level up; a window without an owner is
        // taken as it is.
        if (ce::HWND owner = ce::GetWindow(foreground, ce::GW_OWNER))
            foreground = owner;
        char16_t title[64] = {};
        ce::GetWindowText(foreground, title, 64);
        return title;
    }

    std::mutex m_tasksMutex;
    std::vector<ce::HWND> m_windows; // bottom first
    ce::HWND m_toolbar;
};

// One stroke with the programs it should start and the title that should then be in front. Starts
// and switches are checked together, so a stroke that did both would fail.
struct StrokeCase {
    const char* name;
    std::vector<std::pair<int, int>> moves;
    Events started;
    const char16_t* foreground; // after the stroke
};

// A direction counts from the ninth pixel: 8 does nothing and 9 acts. In the last case {5, -5}
// passes no limit, {20, -6} decides for right, and the later climb to -60 is ignored. The stroke
// to -120 ends at 161, well above the bar.
TEST_F(MenuStrokeTest, EachStrokeFiresAtMostOneAction) {
    const std::vector<StrokeCase> cases = {
        {"8 px up is nothing", {{0, -8}}, {}, u"First"},
        {"8 px right is nothing", {{8, 0}}, {}, u"First"},
        {"8 px left is nothing", {{-8, 0}}, {}, u"First"},
        {"up starts Taskwarden", {{0, -9}}, {"started TASKWARDEN.EXE 320"}, u"First"},
        {"right starts the flipper", {{9, 2}}, {"started TASKFLIP.EXE 320"}, u"First"},
        {"left switches", {{-9, 0}}, {}, u"Second"},
        {"down does nothing", {{0, 30}}, {}, u"First"},
        {"a long stroke up, off the bar", {{0, -120}}, {"started TASKWARDEN.EXE 320"}, u"First"},
        {"once per stroke", {{0, -9}, {0, -40}, {40, -40}, {-80, 0}}, {"started TASKWARDEN.EXE 320"}, u"First"},
        {"the first direction past 8 decides", {{5, -5}, {20, -6}, {20, -60}}, {"started TASKFLIP.EXE 320"}, u"First"},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartTasks(u"First Second");
        ASSERT_TRUE(IsSubclassed(m_toolbar));
        Stroke(c.moves);
        Events started;
        // Only program starts are compared here; other events the windows or the fixture may
        // record are not part of the case.
        for (const std::string& e : TakeEvents())
            if (e.rfind("started", 0) == 0)
                started.push_back(e);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(ForegroundTitle(), c.foreground);
        // Each case starts its own set of programs, so Swipedeck is stopped and the windows are
        // closed before the next one. Windows left over would join the choice of the left stroke.
        EXPECT_EQ(StopSwipedeck(), 0u);
        {
            ce::Device::HostScope scope(device());
            for (ce::HWND hwnd : m_windows)
                ce::PostMessage(hwnd, ce::WM_CLOSE, 0, 0);
        }
        Idle();
    }
}

// The stroke passes over the untitled window, the pop-up, ActiveSync in either spelling and the
// owned window, and lands on Second. The next one returns to First and does not go on to Third,
// because switching has put First directly behind.
TEST_F(MenuStrokeTest, TheLeftStrokeSkipsWhatIsNoApplicationAndAlternates) {
    StartTasks(u"First - ^Popup ActiveSync activesync =Owned Second Third");
    Stroke({{-20, 0}});
    EXPECT_EQ(ForegroundTitle(), u"Second");
    Stroke({{-20, 0}});
    EXPECT_EQ(ForegroundTitle(), u"First");
}

// With nothing to switch to, the stroke must leave the single application in front and not fail.
TEST_F(MenuStrokeTest, WithOneApplicationTheLeftStrokeBringsItForward) {
    StartTasks(u"Only");
    Stroke({{-20, 0}});
    EXPECT_EQ(ForegroundTitle(), u"Only");
}

// Asking for listed programs only, with none listed, shuts out the pad from scrolling. The menu
// bar does not depend on that list, so an upward stroke still starts its program.
TEST_F(MenuStrokeTest, OnlyWithoutAppLinesScrollsNothingButStrokesStillWork) {
    WriteFile(swipedeck::testing::kConfigPath, "[Swipedeck]\r\nONLY TRUE\r\n");
    StartPad(swipedeck::testing::kPadExe, u"RICHEDIT50W", 0);
    StartTasks(u"First");
    EXPECT_FALSE(IsSubclassed(m_padChild));
    Stroke({{0, -20}});
    EXPECT_EQ(TakeEvents(), (Events{"started TASKWARDEN.EXE 320"}));
}

// The process list is read afresh at each foreground change: a program started after Swipedeck is
// listed too.
TEST_F(MenuStrokeTest, AProgramStartedLaterIsFilteredToo) {
    // The configuration is written before Swipedeck starts. Only the late program is listed, so
    // the pad that was there from the beginning must stay untouched throughout.
    WriteFile(swipedeck::testing::kConfigPath, "ONLY TRUE\nAPP latepad.EXE\n");
    StartPadAndSwipedeck(u"RICHEDIT50W", 0);
    EXPECT_FALSE(IsSubclassed(m_padChild));
    StartPad(swipedeck::testing::kLatePadExe, u"RICHEDIT50W", 0);
    EXPECT_TRUE(IsSubclassed(m_latePadChild));
    EXPECT_FALSE(IsSubclassed(m_padChild));
}

// Without the ONLY line the meaning of APP turns round: the named program is skipped, and one that
// is not named is subclassed.
TEST_F(MenuStrokeTest, ExcludedProgramsAreLeftAlone) {
    WriteFile(swipedeck::testing::kConfigPath, "APP Pad.exe\n");
    StartPadAndSwipedeck(u"RICHEDIT50W", 0);
    StartPad(swipedeck::testing::kLatePadExe, u"SysTreeView32", 0);
    EXPECT_FALSE(IsSubclassed(m_padChild));
    EXPECT_TRUE(IsSubclassed(m_latePadChild));
}

// One window's children are walked however many there are: the 300th is subclassed like the first.
TEST_F(MenuStrokeTest, AWindowWithManyChildrenHasThemAllSubclassed) {
    // Set before the pad starts, because it makes its children then: 299 extra ones beside the
    // usual child give 300.
    m_extraChildren = 299;
    StartPadAndSwipedeck(u"RICHEDIT50W", 0);
    ASSERT_EQ(m_padExtras.size(), 299u);
    EXPECT_TRUE(IsSubclassed(m_padChild));
    EXPECT_TRUE(IsSubclassed(m_padExtras[253]));
    EXPECT_TRUE(IsSubclassed(m_padExtras.back()));
}

// Covers a list-like child and the menu bar, which are taken over for different purposes. Both are
// first shown to be subclassed, as the later checks would otherwise pass without any work having
// been done.
TEST_F(MenuStrokeTest, EveryReplacedProcedureIsBackAfterShutdown) {
    StartPad(swipedeck::testing::kPadExe, u"RICHEDIT50W", 0);
    StartTasks(u"First");
    ASSERT_TRUE(IsSubclassed(m_padChild));
    ASSERT_TRUE(IsSubclassed(m_toolbar));
    EXPECT_EQ(StopSwipedeck(), 0u);
    EXPECT_FALSE(IsSubclassed(m_padChild));
    EXPECT_FALSE(IsSubclassed(m_toolbar));
    // The same upward stroke that would start a program while Swipedeck runs must now have no
    // effect at all.
    Stroke({{0, -20}});
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MenuStrokeTest, OneInstanceWithAnUntitledHiddenWindow) {
    m_swipedeck = StartSwipedeck();
    // The second copy ends by itself with code 0, while the first goes on running and keeps its
    // window.
    auto second = Start(swipedeck::testing::kSwipedeckExe);
    EXPECT_EQ(WaitExit(*second), 0u);
    ce::Device::HostScope scope(device());
    int windows = 0;
    // Walks the top-level windows, which are the children of the desktop, and counts those of
    // Swipedeck's class. The total shows that the second copy left no window behind.
    for (ce::HWND hwnd = ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD); hwnd; hwnd = ce::GetWindow(hwnd, ce::GW_HWNDNEXT)) {
        char16_t className[64] = {};
        ce::GetClassName(hwnd, className, 64);
        if (std::u16string_view(className) == u"HALVORASWIPEDECK") {
            ++windows;
            EXPECT_EQ(ce::GetWindowTextLength(hwnd), 0);
            EXPECT_FALSE(ce::IsWindowVisible(hwnd));
        }
    }
    EXPECT_EQ(windows, 1);
}

// The first round names a file that exists, whose old lines must go. The second names a folder
// that does not exist, and a log that cannot be made must not keep Swipedeck from starting and
// subclassing the pad.
TEST_F(MenuStrokeTest, ALogFileIsCreatedEmptyOrNotAtAll) {
    WriteFile(u"\\Windows\\swipe.log", "old lines\n");
    for (const char* config : {"LOGFILE \\Windows\\swipe.log\n", "LOGFILE \\No Such Folder\\swipe.log\n"}) {
        SCOPED_TRACE(config);
        WriteFile(swipedeck::testing::kConfigPath, config);
        StartPadAndSwipedeck(u"RICHEDIT50W", 0);
        EXPECT_TRUE(IsSubclassed(m_padChild));
        EXPECT_EQ(StopSwipedeck(), 0u);
    }
    EXPECT_EQ(ReadFile(u"\\Windows\\swipe.log"), "");
}

} // namespace
