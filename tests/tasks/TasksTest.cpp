// The Tasks view and closing: which windows are listed, a dialog standing in for its program's
// window, closing one by a tap, "Close all" and "Close B.A" with the exception list, and the media
// player's pause before its close.

#include "tests/tasks/TaskFixture.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/User.h"

#include <algorithm>

namespace taskwarden::testing {
namespace {

constexpr int kCommand = 273, kActivate = 6, kClose = 16;

class TaskClosing : public TaskFixture {
protected:
    void ShowTasks() {
        // A closed window's end may hand the foreground to another test window, which would then
        // cover Taskwarden; the user would tap Taskwarden back first.
        {
            ce::Device::HostScope scope(device());
            ce::SetForegroundWindow(MainWindow());
        }
        Idle();
        if (Visible(Child(IDC_TASKS_VIEW)))
            PressSoftKey(SoftKey::Left);
        Tap(Cell(0).x, Cell(0).y);
        ASSERT_TRUE(Visible(Child(IDC_TASKS_VIEW))) << Console("windows");
    }
    void CloseAll() { Tap(BarButton(2).x, BarButton(2).y); }
    void CloseBackground() { Tap(BarButton(3).x, BarButton(3).y); }
    // Where the log stands now: Logged counts only what comes after it (activations of the windows
    // as they were opened come before).
    void Mark() { m_mark = WindowMessages().size(); }
    // The numbers of the messages the window titled `title` logged since the mark, in order.
    std::vector<int> Logged(const std::string& title) {
        std::vector<int> numbers;
        const std::string prefix = "window \"" + title + "\" ";
        const std::vector<std::string> lines = WindowMessages();
        for (std::size_t k = m_mark; k < lines.size(); ++k)
            if (lines[k].starts_with(prefix))
                numbers.push_back(std::stoi(lines[k].substr(prefix.size())));
        return numbers;
    }
    std::size_t m_mark = 0;
    int Closes(const std::string& title) {
        const auto numbers = Logged(title);
        return static_cast<int>(std::count(numbers.begin(), numbers.end(), kClose));
    }
};

TEST_F(TaskClosing, TheFilterListsOtherProgramsVisibleTitledWindowsOnce) {
    OpenWindow("Alpha", "Alpha");
    OpenWindow("Gamma", "Phone");
    OpenWindow("Static", "Quiet");
    OpenWindow("Dialog", "Shell note", "--exe shell32.exe");
    OpenWindow("Dialog", "Shell OK", "--exe shell32.exe --exstyle 0x80000000");
    OpenWindow("TwinA", "Twin", "--keep");
    OpenWindow("TwinB", "Twin", "--keep");
    StartTaskwarden();
    ShowTasks();
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 3) << "Alpha, Shell OK and the upper Twin";
    Mark();
    CloseAll();
    Advance(200);
    Idle();
    const std::pair<const char*, int> closes[] = {{"Alpha", 1}, {"Phone", 0},    {"Quiet", 0},
                                                  {"Shell note", 0}, {"Shell OK", 1}, {"Twin", 1}};
    for (const auto& [title, count] : closes)
        EXPECT_EQ(Closes(title), count) << title;
    EXPECT_EQ(Logged("Shell OK"), (std::vector<int>{kCommand, kActivate, kClose})) << "a dialog is confirmed first";
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 0);
}

TEST_F(TaskClosing, ADialogStandsInForItsProgramsWindow) {
    OpenWindow("Dialog", "Doc");
    OpenWindow("Editor", "Doc", "--keep");
    StartTaskwarden();
    ShowTasks();
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 1);
    Mark();
    Tap(Cell(0).x, Cell(0).y);
    EXPECT_EQ(Logged("Doc"), (std::vector<int>{kCommand, kActivate, kClose}));
    EXPECT_EQ(TestWindowTitles(), (std::vector<std::string>{"Doc"})) << "the dialog went, the editor stays";
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 0);
}

TEST_F(TaskClosing, ATapClosesItsWindowAndTheOthersCloseTheGap) {
    for (const char* title : {"One", "Two", "Three"})
        OpenWindow("Plain", title, "--keep");
    StartTaskwarden();
    ShowTasks();
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 3);
    Mark();
    Tap(Cell(2).x, Cell(2).y); // the lowest in the z-order: "One"
    EXPECT_EQ(Logged("One"), (std::vector<int>{kActivate, kClose}));
    EXPECT_TRUE(HasTile(IDC_TASKS_VIEW, 0));
    EXPECT_TRUE(HasTile(IDC_TASKS_VIEW, 1));
    EXPECT_FALSE(HasTile(IDC_TASKS_VIEW, 2));
    Tap(Cell(0).x, Cell(0).y); // "Three"; "Two" moves into the first cell
    EXPECT_EQ(Closes("Three"), 1);
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 1);
    EXPECT_TRUE(HasTile(IDC_TASKS_VIEW, 0));
    EXPECT_EQ(Closes("Two"), 0);
}

TEST_F(TaskClosing, BulkClosesSpareTheTopmostAndTheExceptions) {
    struct Case {
        const char* what;
        std::vector<std::string> windows; // opened in this order, the last on top
        bool background;
        std::vector<std::string> left;
    } cases[] = {
        {"Close B.A with three closes the second and third", {"First", "Second", "Third"}, true, {"Third"}},
        {"Close B.A with one closes nothing", {"Only"}, true, {"Only"}},
        {"Close all closes every one", {"First", "Second"}, false, {}},
    };
    for (const Case& c : cases) {
        for (const std::string& title : c.windows)
            OpenWindow("Plain", title);
        auto process = StartTaskwarden();
        ShowTasks();
        c.background ? CloseBackground() : CloseAll();
        EXPECT_EQ(TestWindowTitles(), c.left) << c.what;
        EXPECT_EQ(Tiles(IDC_TASKS_VIEW), c.background && !c.windows.empty() ? 1 : 0) << c.what;
        PressSoftKey(SoftKey::Right);
        ASSERT_TRUE(WaitExit(*process, std::chrono::seconds(10))) << Console("windows");
        Idle();
        for (const std::string& title : c.left)
            Console("post \"title:" + title + "\" 16 0 0");
        Idle();
    }
}

TEST_F(TaskClosing, WithNothingListedCloseAllBringsTheTodayScreen) {
    StartTaskwarden();
    ShowTasks();
    CloseAll();
    ce::Device::HostScope scope(device());
    char16_t name[64] = {};
    ce::GetClassName(ce::GetForegroundWindow(), name, 64);
    EXPECT_EQ(std::u16string(name), u"DesktopExplorerWindow");
}

TEST_F(TaskClosing, TheExceptionListHidesExactlyAndSparesIgnoringCase) {
    for (const char* title : {"Plain", "Mail", "Notes", "Pics", "Hidden"})
        OpenWindow("Plain", title);
    WriteExceptions({{u"mail", 0, 0, 1}, {u"Notes", 0, 0, 0}, {u"Notes", 1, 0, 0}, {u"Pics", 0, 1, 0},
                     {u"Hidden", 1, 0, 0}});
    StartTaskwarden();
    ShowTasks();
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 4) << "only Hidden is hidden";
    CloseAll();
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 0) << "the view empties even of the spared";
    EXPECT_EQ(TestWindowTitles(), (std::vector<std::string>{"Hidden", "Pics", "Notes", "Mail"}));
    ShowTasks();
    EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 3) << "the spared come back";
}

TEST_F(TaskClosing, BadExceptionFilesProtectWhatTheyHoldAndNothingMore) {
    // A count no file could hold, with one whole record; then a record cut short.
    std::string wild;
    for (std::uint32_t v : {0x7FFFFFFFu})
        for (int k = 0; k < 4; ++k)
            wild += static_cast<char>((v >> (8 * k)) & 0xFF);
    std::string record(532, '\0');
    const std::u16string name = u"Kept";
    for (std::size_t u = 0; u < name.size(); ++u)
        record[2 * u] = static_cast<char>(name[u]);
    record[528] = 1; // ignore close all
    const std::string files[] = {wild + record, wild + record + record.substr(0, 300)};
    for (const std::string& file : files) {
        OpenWindow("Plain", "Kept");
        OpenWindow("Plain", "Gone");
        WriteFile(u"\\Program Files\\Travona\\Except.data", file);
        auto process = StartTaskwarden();
        ShowTasks();
        EXPECT_EQ(Tiles(IDC_TASKS_VIEW), 2);
        CloseAll();
        EXPECT_EQ(TestWindowTitles(), (std::vector<std::string>{"Kept"}));
        PressSoftKey(SoftKey::Right);
        ASSERT_TRUE(WaitExit(*process, std::chrono::seconds(10)));
        Console("post title:Kept 16 0 0");
        Idle();
    }
}

TEST_F(TaskClosing, AMediaPlayerGetsCtrlQAHundredMillisecondsBeforeItsClose) {
    const ce::HWND media = OpenWindow("\"WMP Player\"", "Media");
    OpenWindow("Plain", "Other");
    StartTaskwarden();
    ShowTasks();
    // The keys go to the foreground program, as the phone's keyboard does: here the player, which
    // then covers Taskwarden, so the pen reaches the bar's "Close all" by a posted message.
    {
        ce::Device::HostScope scope(device());
        ce::SetForegroundWindow(media);
    }
    Idle();
    Mark();
    const ce::POINT button = BarButton(2);
    const ce::RECT bar = ScreenRect(Child(IDC_BAR));
    Console("post class:WCE_Bar 513 0 " +
            std::to_string(ce::MAKELPARAM(static_cast<ce::WORD>(button.x - bar.left),
                                          static_cast<ce::WORD>(button.y - bar.top))));
    Idle();
    EXPECT_EQ(Logged("Media"), std::vector<int>{}) << "nothing before its pause";
    Advance(100);
    Idle();
    constexpr int kKeyDown = 256, kKeyUp = 257;
    // As it closes, the foreground player is deactivated once more by the window manager.
    std::vector<int> logged = Logged("Media");
    logged.resize(std::min<std::size_t>(logged.size(), 6));
    EXPECT_EQ(logged, (std::vector<int>{kKeyDown, kKeyDown, kKeyUp, kKeyUp, kActivate, kClose}));
    EXPECT_EQ(Closes("Other"), 1);
    std::vector<std::string> keys;
    for (const std::string& line : WindowMessages())
        if (line.starts_with("window \"Media\" 256 ") || line.starts_with("window \"Media\" 257 "))
            keys.push_back(line.substr(15, line.find(' ', 19) - 15));
    EXPECT_EQ(keys, (std::vector<std::string>{"256 17", "256 81", "257 81", "257 17"})) << "Ctrl, Q, Q, Ctrl";
}

} // namespace
} // namespace taskwarden::testing
