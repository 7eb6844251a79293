// The Tasks view's icons: what the view shows is checked against the view as it was drawn when every
// window's icon was made and drawn on its own, and windows of one program share an icon that outlives
// the closing of any one of them.

#include "tests/tasks/TaskFixture.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/User.h"

#include <cstdint>
#include <cstdio>

namespace taskwarden::testing {
namespace {

struct ShotCase {
    const char* name;
    std::pair<int, int> screen;
    std::uint64_t viewHash; // measured with icons made per window and drawn with two raster blits
};

// The hashes fix every pixel of the view. They were taken from the view before icons were shared and
// drawn from prepared bytes; a change of the test skin, the fonts or the shell's icons changes them.
const ShotCase kShots[] = {
    {"Portrait240x320", {240, 320}, 0x5F84E503D073F4BAULL},
    {"Portrait480x640", {480, 640}, 0x2FEEC37C882FF46AULL},
};

class TaskIcons : public TaskFixture, public ::testing::WithParamInterface<ShotCase> {
protected:
    std::pair<int, int> Screen() const override { return GetParam().screen; }

    // Two programs with one window each, then one program with two; the last opened is listed first.
    void OpenWindows() {
        OpenWindow("Mailer", "Inbox", "--exe tmail.exe");
        OpenWindow("Writer", "Letter", "--exe pword.exe");
        OpenWindow("Alpha", "Alpha one");
        OpenWindow("Alpha", "Alpha two");
    }
    void ShowTasks() {
        {
            ce::Device::HostScope scope(device());
            ce::SetForegroundWindow(MainWindow());
        }
        Idle();
        Tap(Cell(0).x, Cell(0).y);
        ASSERT_TRUE(Visible(Child(IDC_TASKS_VIEW))) << Console("windows");
    }
    std::uint64_t ViewHash() {
        const ce::RECT r = ScreenRect(Child(IDC_TASKS_VIEW));
        const ce::Surface screen = Shot();
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                hash ^= screen.pixel(x, y);
                hash *= 0x100000001B3ULL;
            }
        return hash;
    }
    ce::COLORREF IconCentre(int cell) {
        const ce::POINT centre = Cell(cell);
        return Shot().pixel(centre.x, centre.y);
    }
};

TEST_P(TaskIcons, TheViewShowsWhatEachWindowsOwnIconShowed) {
    OpenWindows();
    StartTaskwarden();
    ShowTasks();
    ASSERT_EQ(Tiles(IDC_TASKS_VIEW), 4);
    const std::uint64_t hash = ViewHash();
    char shown[32];
    std::snprintf(shown, sizeof shown, "0x%016llX", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, GetParam().viewHash) << "the view hashes to " << shown;
}

TEST_P(TaskIcons, ClosingOneWindowOfAProgramLeavesTheOthersIcon) {
    OpenWindows();
    StartTaskwarden();
    ShowTasks();
    const ce::COLORREF shared = IconCentre(1);
    ASSERT_NE(shared, skin::kItemTile) << "the second window's icon is drawn";
    ASSERT_EQ(IconCentre(0), shared) << "both windows of the program show its icon";
    Tap(Cell(0).x, Cell(0).y);
    Advance(200);
    Idle();
    ASSERT_EQ(Tiles(IDC_TASKS_VIEW), 3);
    EXPECT_EQ(IconCentre(0), shared) << "the remaining window moved up with its icon";
    EXPECT_NE(IconCentre(1), shared) << "the next program's icon moved up too";
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskIcons, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace taskwarden::testing
