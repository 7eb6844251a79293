// The main window: its place and its children's on each screen class, switching views with the bar
// and the soft keys, closing, and a skin whose pictures cannot be read.

#include "tests/tasks/TaskFixture.h"

#include "tasks/TaskwardenIds.h"

#include "platform/shell/Shortcut.h"
#include "platform/user/User.h"

#include <filesystem>
#include <functional>

namespace taskwarden::testing {
namespace {

// One screen size with what is expected on it. Rectangles are left, top, right, bottom in screen
// pixels, and the view ends where the bar starts: at 236 on Portrait240x320, whose bar is then 58
// high. The 480x640 row is the 240x320 one with each number doubled.
struct GeometryCase {
    const char* name;
    std::pair<int, int> screen;
    ce::RECT main, view, bar;
    ce::COLORREF barBackground, strip;
    bool placedAgain;
};

const GeometryCase kGeometry[] = {
    {"Portrait240x320", {240, 320}, {0, 26, 240, 320}, {0, 26, 240, 236}, {0, 236, 240, 294},
     skin::kNarrowBarBackground, skin::kPortraitStrip, false},
    {"Portrait480x640", {480, 640}, {0, 52, 480, 640}, {0, 52, 480, 472}, {0, 472, 480, 588},
     skin::kNarrowBarBackground, skin::kPortraitStrip, false},
    {"Landscape320x240", {320, 240}, {0, 26, 320, 240}, {0, 26, 320, 156}, {0, 156, 320, 214},
     skin::kWideBarBackground, skin::kLandscapeStrip, true},
};

class TaskGeometry : public TaskFixture, public ::testing::WithParamInterface<GeometryCase> {
protected:
    // The size comes from the test parameter, so one test body runs on each row of kGeometry.
    std::pair<int, int> Screen() const override { return GetParam().screen; }
};

// Checks the placement first, then a few pixels, and moves the window itself only at the end,
// because the earlier checks need it where the program put it.
TEST_P(TaskGeometry, WindowsBarAndGridSitWhereTheLayoutPutsThem) {
    const GeometryCase& c = GetParam();
    StartTaskwarden();
    const ce::HWND main = MainWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(ScreenRect(main), c.main);
    // The four views share one rectangle and differ only in which is visible.
    for (ce::UINT id : {IDC_HOME_VIEW, IDC_PROGRAMS_VIEW, IDC_SETTINGS_VIEW, IDC_TASKS_VIEW})
        EXPECT_EQ(ScreenRect(Child(id)), c.view) << id;
    EXPECT_EQ(ScreenRect(Child(IDC_BAR)), c.bar);
    EXPECT_TRUE(Visible(Child(IDC_HOME_VIEW)));
    EXPECT_FALSE(Visible(Child(IDC_TASKS_VIEW)));

    const int s = scale();
    const ce::Surface screen = Shot();
    EXPECT_EQ(screen.pixel(c.bar.left + 1, c.bar.top + 1), c.barBackground);
    EXPECT_EQ(screen.pixel(c.view.left + 1, c.view.top + 1), c.strip);
    // The offset grows with the scale to stay below the strip: a scale of 2 samples 9 pixels under
    // the view's top.
    EXPECT_EQ(screen.pixel(c.view.left + 1, c.view.top + 4 * s + 1), skin::kContent) << "under the strip";
    const ce::POINT button = BarButton(0);
    EXPECT_EQ(screen.pixel(button.x, button.y), skin::Button(0));
    EXPECT_TRUE(HasTile(IDC_HOME_VIEW, 0));
    EXPECT_EQ(Tiles(IDC_HOME_VIEW), 8) << "Taskwarden and the seven defaults";

    // Off Portrait the window is placed once more 50 ms after start, and only once.
    {
        ce::Device::HostScope scope(device());
        // Moved away on purpose: a later placement by the program shows as a return to c.main, and
        // without one the window stays at 5,5.
        ce::MoveWindow(main, 5, 5, 50, 50, ce::TRUE);
    }
    Advance(50);
    Idle();
    // Compares the outcome with the flag, so the landscape row must see the window return and the
    // portrait rows must see it stay away.
    EXPECT_EQ(ScreenRect(main) == c.main, c.placedAgain);
    {
        ce::Device::HostScope scope(device());
        ce::MoveWindow(main, 5, 5, 50, 50, ce::TRUE);
    }
    Advance(200);
    Idle();
    // Holds for each row: 50 wide and high from 5,5 ends at 55,55, and no further placement may
    // undo that within 200 ms.
    EXPECT_EQ(ScreenRect(main), (ce::RECT{5, 5, 55, 55}));
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskGeometry, ::testing::ValuesIn(kGeometry),
                         [](const auto& info) { return std::string(info.param.name); });

class TaskShell : public TaskFixture {};

// The steps form one walk through a single run, each starting from the view the step before left,
// so their order matters. Tapping Programs twice checks that the button of the view already shown
// changes nothing.
TEST_F(TaskShell, BarButtonsAndSoftKeysSwitchViews) {
    StartTaskwarden();
    const ce::UINT views[] = {IDC_HOME_VIEW, IDC_PROGRAMS_VIEW, IDC_SETTINGS_VIEW, IDC_TASKS_VIEW};
    struct Step {
        const char* what;
        // Runs only when the loop reaches the step, so tap positions are worked out from the
        // window as it is then.
        std::function<void()> act;
        ce::UINT shown;
        std::u16string leftKey;
        int barButton; // the image of the bar's first button
    } steps[] = {
        {"start", [] {}, IDC_HOME_VIEW, u"Settings", 0},
        {"Programs", [&] { Tap(BarButton(2).x, BarButton(2).y); }, IDC_PROGRAMS_VIEW, u"Home", 0},
        {"Programs again", [&] { Tap(BarButton(2).x, BarButton(2).y); }, IDC_PROGRAMS_VIEW, u"Home", 0},
        {"Settings", [&] { Tap(BarButton(3).x, BarButton(3).y); }, IDC_SETTINGS_VIEW, u"Home", 0},
        {"left soft key", [&] { PressSoftKey(SoftKey::Left); }, IDC_HOME_VIEW, u"Settings", 0},
        {"first Home item", [&] { Tap(Cell(0).x, Cell(0).y); }, IDC_TASKS_VIEW, u"Home", 14},
        {"the phone's left soft key from Tasks", [&] { Console("key 0x70"); Idle(); }, IDC_HOME_VIEW, u"Settings", 0},
    };
    for (const Step& step : steps) {
        step.act();
        // Looks at all four views, so one left visible beside the expected view fails as well.
        for (ce::UINT view : views)
            EXPECT_EQ(Visible(Child(view)), view == step.shown) << step.what << ", view " << view;
        EXPECT_EQ(SoftKeyLabel(IDM_LEFT_SOFTKEY), step.leftKey) << step.what;
        EXPECT_EQ(SoftKeyLabel(IDM_RIGHT_SOFTKEY), u"Close") << step.what;
        const ce::POINT button = BarButton(0);
        EXPECT_EQ(Shot().pixel(button.x, button.y), skin::Button(step.barButton)) << step.what;
    }
}

// Counts the tiles, adds a shortcut while Home is shown, and counts again on the second visit; an
// equal number means the new file was not picked up.
TEST_F(TaskShell, ProgramsAreScannedOnceOnly) {
    const std::u16string programs = u"\\Windows\\Start Menu\\Programs\\";
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(programs)))
        std::filesystem::remove_all(entry.path());
    std::filesystem::create_directories(HostPath(programs + u"Games"));
    WriteFile(programs + u"Notes.lnk", ce::ShortcutText(u"\\Windows\\Notes.exe", u""));
    StartTaskwarden();
    Tap(BarButton(2).x, BarButton(2).y);
    const int first = Tiles(IDC_PROGRAMS_VIEW);
    ASSERT_LT(first, 9);
    // Without this an empty view would pass, since 0 equals 0 in the last comparison.
    ASSERT_GT(first, 0) << "the Start menu's shortcuts and folders";
    WriteFile(u"\\Windows\\Start Menu\\Programs\\Later.lnk", ce::ShortcutText(u"\\Windows\\Notes.exe", u""));
    PressSoftKey(SoftKey::Left);
    Tap(BarButton(2).x, BarButton(2).y);
    EXPECT_EQ(Tiles(IDC_PROGRAMS_VIEW), first);
}

TEST_F(TaskShell, TheRightSoftKeyEndsTheProgramFromEveryView) {
    // The number picks the way to the view: 2 taps that bar button, 9 taps the first Home tile,
    // and -1 stays on Home. 9 also selects the phone's key in place of the bar's.
    const std::pair<const char*, int> views[] = {{"Home", -1}, {"Programs", 2}, {"Tasks", 9}};
    for (const auto& [what, how] : views) {
        // Each round needs its own process, since the one before has ended; the check that no main
        // window is left keeps the rounds apart.
        auto process = StartTaskwarden();
        if (how == 2)
            Tap(BarButton(2).x, BarButton(2).y);
        if (how == 9)
            Tap(Cell(0).x, Cell(0).y);
        // The phone's right soft key presses the bar's right button as a tap does.
        if (how == 9)
            Console("key 0x71");
        else
            PressSoftKey(SoftKey::Right);
        EXPECT_TRUE(WaitExit(*process, std::chrono::seconds(10))) << what;
        Idle();
        EXPECT_FALSE(MainWindow()) << what;
    }
}

TEST_F(TaskShell, TheSettingsSheetOpensFromHomeAgainAndAgain) {
    StartTaskwarden();
    // The second round shows that cancelling leaves the program able to open the sheet again.
    for (int round = 0; round < 2; ++round) {
        PressSoftKey(SoftKey::Left);
        ce::HWND sheet;
        {
            ce::Device::HostScope scope(device());
            sheet = ce::FindWindow(u"Dialog", u"KaloOption");
        }
        ASSERT_TRUE(sheet) << round;
        EXPECT_TRUE(Visible(sheet));
        // Its right soft key is "Cancel".
        PressSoftKey(SoftKey::Right);
        {
            ce::Device::HostScope scope(device());
            // Asks about the handle taken before the key press, so the sheet must be destroyed and
            // not merely hidden.
            EXPECT_FALSE(ce::IsWindow(sheet)) << round;
        }
        EXPECT_TRUE(Visible(Child(IDC_HOME_VIEW)));
    }
}

TEST_F(TaskShell, ABrokenPackLeavesBackgroundsAndTheSoftKeysWork) {
    // Has to come before the start, so that the program meets this skin from its first painting.
    WriteSkin(false);
    auto process = StartTaskwarden();
    const ce::Surface screen = Shot();
    const ce::RECT bar = ScreenRect(Child(IDC_BAR));
    const ce::POINT button = BarButton(2);
    // The bar's plain colour at the middle of a button means that no button picture was drawn
    // there.
    EXPECT_EQ(screen.pixel(button.x, button.y), skin::kBar);
    EXPECT_EQ(screen.pixel(bar.left + 1, bar.top + 1), skin::kBar);
    const ce::POINT cell = Cell(0);
    EXPECT_EQ(screen.pixel(cell.x, cell.y), skin::kContent) << "the view draws its colour only";
    // The same taps open Programs and Tasks when the skin is whole; here Home has to stay.
    Tap(button.x, button.y);
    EXPECT_TRUE(Visible(Child(IDC_HOME_VIEW))) << "the failed bar ignores the pen";
    Tap(cell.x, cell.y);
    EXPECT_FALSE(Visible(Child(IDC_TASKS_VIEW))) << "the failed view ignores the pen";
    EXPECT_EQ(SoftKeyLabel(IDM_LEFT_SOFTKEY), u"Settings");
    PressSoftKey(SoftKey::Right);
    EXPECT_TRUE(WaitExit(*process, std::chrono::seconds(10)));
}

} // namespace
} // namespace taskwarden::testing
