// The icon grid on the Home view: the home list file, page flips by swipe, taps, and the page kept
// across a rotation.

#include "tests/tasks/TaskFixture.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/User.h"

#include <filesystem>

namespace taskwarden::testing {
namespace {

// Drives the Home view through a written home list file and simulated touches, then judges it by
// tile counts, one pixel and the file's bytes. HomeLines gives items whose tap opens the Tasks
// view, so TasksShown tells whether a stroke still counted as a tap, and OnFirstPage reads the
// first cell of a screen shot. The file must be written before Taskwarden starts, or be followed
// by a reload message. Tile counts include Taskwarden's own item.
constexpr const char16_t* kHomeFile = u"\\Program Files\\Travona\\TaskHomeApp.dat";

// `count` home lines whose type code makes their tap show the Tasks view.
std::string HomeLines(int count) {
    std::string bytes;
    // The literal is split after \x03 because 9 is a hex digit: joined, \x039 would be read as one
    // escape.
    for (int k = 0; k < count; ++k)
        bytes += "Item " + std::to_string(k) + "\x03\x03" + "9\r\n";
    return bytes;
}

class TaskGrid : public TaskFixture {
protected:
    // Each move is an offset from the touch-down, not from the move before: {6, 40, 80} from x 100
    // sends 106, 140 and 180, and the finger lifts at 180.
    void Swipe(ce::POINT from, const std::vector<int>& moves) {
        Console("down " + std::to_string(from.x) + " " + std::to_string(from.y));
        Idle();
        int x = from.x;
        for (int dx : moves) {
            x = from.x + dx;
            Console("move " + std::to_string(x) + " " + std::to_string(from.y));
            Idle();
        }
        // The flip runs on its own timer, whatever the finger does.
        Advance(400);
        Idle();
        Console("up " + std::to_string(x) + " " + std::to_string(from.y));
        Idle();
    }
    // The Taskwarden item's own icon sits in the first cell only on the first page.
    bool OnFirstPage() {
        const ce::POINT centre = Cell(0);
        return Shot().pixel(centre.x, centre.y) != skin::kItemTile;
    }
    bool TasksShown() { return Visible(Child(IDC_TASKS_VIEW)); }
};

TEST_F(TaskGrid, TheHomeListFile) {
    const std::string defaults = "Internet Explorer\x03\\Windows\\iexplore.exe\x03" "0\r\n"
                                 "Windows Media\x03\\Windows\\wmplayer.exe\x03" "0\r\n"
                                 "Contacts\x03" "Contact\x03" "2\r\n"
                                 "Calendar\x03" "Calendar\x03" "3\r\n"
                                 "Tasks\x03Tasks\x03" "4\r\n"
                                 "Notes\x03\\Windows\\Notes.exe\x03" "0\r\n"
                                 "File Explorer\x03\\Windows\\FEXPLORE.exe\x03" "0\r\n";
    // The length is given because the bytes start with a NUL, which would end a plain literal at
    // once; 20 takes in the literal's own closing NUL as well.
    const std::string junk = std::string("\x00\xFF\x03\x01\x02\x03\x7F\r\n\xFE\xFD\r\nno end", 20);
    struct Case {
        const char* what;
        std::optional<std::string> file;
        // Counts lines ended by \r\n plus Taskwarden's own item: seven defaults give 8, while A
        // ended and B unended give 2.
        int tiles;
        std::string after;
    } cases[] = {
        {"missing: the defaults, written", std::nullopt, 8, defaults},
        {"empty: Taskwarden alone, nothing restored", "", 1, ""},
        {"a last line without its end", "A\x03\x03" "0\r\nB\x03\x03" "0", 2, "A\x03\x03" "0\r\nB\x03\x03" "0"},
        {"binary junk: its lines, the file kept", junk, 3, junk},
    };
    for (const Case& c : cases) {
        if (c.file)
            WriteFile(kHomeFile, *c.file);
        auto process = StartTaskwarden();
        EXPECT_EQ(Tiles(IDC_HOME_VIEW), c.tiles) << c.what;
        EXPECT_EQ(ReadFile(kHomeFile), c.after) << c.what;
        PressSoftKey(SoftKey::Right);
        ASSERT_TRUE(WaitExit(*process, std::chrono::seconds(10))) << c.what;
        Idle();
        // Without this a case's file would still be there for the next start, and a missing-file
        // case would work only in first place.
        std::filesystem::remove(HostPath(kHomeFile));
    }
}

TEST_F(TaskGrid, SwipesFlipOnePageAndCancelTheTap) {
    struct Case {
        const char* what;
        int items; // home lines; the view adds Taskwarden's own item
        std::vector<int> moves; // in units from the touch-down
        bool tapped, firstPage;
        // With 21 lines there are 22 items on pages of 9, 9 and 4, so 9 tiles off the first page
        // means the second: two flips would leave 4.
        int tiles;
    } cases[] = {
        {"exactly five units is no swipe", 21, {5}, true, true, 9},
        {"six units flip to the next page, no tap", 21, {6}, false, false, 9},
        {"one flip per stroke", 21, {6, 40, 80}, false, false, 9},
        {"back from the first page: no flip, the tap stands", 21, {-6}, true, true, 9},
        {"one page: swipes do nothing, the tap acts wherever it ends", 4, {60}, true, true, 5},
    };
    for (const Case& c : cases) {
        WriteFile(kHomeFile, HomeLines(c.items));
        auto process = StartTaskwarden();
        std::vector<int> moves;
        for (int units : c.moves)
            moves.push_back(units * scale());
        Swipe(Cell(1), moves);
        EXPECT_EQ(TasksShown(), c.tapped) << c.what;
        // The tap has put the Tasks view in front; go back to Home before its first cell and tiles
        // are checked.
        if (c.tapped) {
            PressSoftKey(SoftKey::Left);
        }
        EXPECT_EQ(OnFirstPage(), c.firstPage) << c.what;
        EXPECT_EQ(Tiles(IDC_HOME_VIEW), c.tiles) << c.what;
        PressSoftKey(SoftKey::Right);
        ASSERT_TRUE(WaitExit(*process, std::chrono::seconds(10))) << c.what;
        Idle();
    }
}

TEST_F(TaskGrid, TheSettingsReloadHomeOnItsFirstPage) {
    WriteFile(kHomeFile, HomeLines(12));
    StartTaskwarden();
    Swipe(Cell(1), {10});
    ASSERT_FALSE(OnFirstPage());
    WriteFile(kHomeFile, HomeLines(1));
    EXPECT_EQ(Send(MainWindow(), MSG_RELOAD_HOME), 0);
    EXPECT_TRUE(OnFirstPage());
    EXPECT_EQ(Tiles(IDC_HOME_VIEW), 2);
}

class TaskGridLandscape : public TaskGrid {
protected:
    std::pair<int, int> Screen() const override { return {320, 240}; }
};

TEST_F(TaskGridLandscape, RotationKeepsTheShownItemsInView) {
    // 17 items with Taskwarden's own: pages of 0-7, 8-15 and 16 in landscape, 0-8 and 9-16 in
    // portrait.
    WriteFile(kHomeFile, HomeLines(16));
    StartTaskwarden();
    Swipe(Cell(1), {10});
    EXPECT_FALSE(OnFirstPage());
    EXPECT_EQ(Tiles(IDC_HOME_VIEW), 8) << "items 8 to 15";
    Console("rotate 240x320");
    Idle();
    Advance(100);
    Idle();
    EXPECT_EQ(ScreenRect(MainWindow()), (ce::RECT{0, 26, 240, 320}));
    // Index 8 becomes 9 on the nine-item page: items 9 to 16.
    EXPECT_EQ(ScreenRect(Child(IDC_HOME_VIEW)), (ce::RECT{0, 26, 240, 236}));
    // Eight again, though a portrait page holds nine: the first page would show 9.
    EXPECT_EQ(Tiles(IDC_HOME_VIEW), 8);
    EXPECT_FALSE(OnFirstPage());
}

} // namespace
} // namespace taskwarden::testing
