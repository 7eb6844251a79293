// The sheet's tab control spans the area of its pages and lies under them: however often it paints
// again, the page on top stays as it was on the screen.

#include "tests/tasks/SheetFixture.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/PropertySheet.h"
#include "platform/user/User.h"
#include "tasks/TaskwardenIds.h"

#include <vector>

namespace taskwarden::testing {
namespace {

using SheetPainting = SheetFixture;

std::vector<ce::COLORREF> PixelsOf(const ce::Surface& screen, ce::RECT r) {
    std::vector<ce::COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(screen.pixel(x, y));
    return pixels;
}

TEST_F(SheetPainting, TheTabControlPaintingAgainLeavesThePageOnTop) {
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        if (tab == 0)
            OpenSheet();
        else
            ShowTab(tab);
        const ce::RECT page = ScreenRect(PageOf(tab == 0 ? IDC_HOME_LIST : IDC_SAVE_FOLDER));
        const std::vector<ce::COLORREF> before = PixelsOf(Shot(), page);
        {
            ce::Device::HostScope scope(device());
            ce::InvalidateRect(ce::GetDlgItem(Sheet(), static_cast<int>(ce::ui::kSheetTabControlId)), nullptr, ce::TRUE);
        }
        Idle();
        EXPECT_EQ(PixelsOf(Shot(), page), before);
    }
}

// The title bar across the top of a page and of a skinned dialog, in the test skin's option pack: the
// bar picture (1,2,3) with the window's icon at the left and the right picture (both 4,5,6), and the
// grey line under it. A page shown first sits one unit lower than a dialog; its right picture keeps
// ten units from the edge, a dialog's five, and its icon is a unit lower.
TEST_F(SheetPainting, PagesAndDialogsDrawTheirTitleBars) {
    static constexpr ce::COLORREF kBarPicture = ce::RGB(1, 2, 3);
    static constexpr ce::COLORREF kIcons = ce::RGB(4, 5, 6);
    static constexpr ce::COLORREF kLine = ce::RGB(128, 128, 128);
    struct Look {
        const char* window;
        int lowered, icon_y, right_margin;
    };
    const auto check = [this](const Look& look, const ce::RECT& r) {
        SCOPED_TRACE(look.window);
        const int s = scale();
        const ce::Surface screen = Shot();
        const auto at = [&](int x, int y) { return screen.pixel(r.left + x, r.top + y); };
        const int top = look.lowered * s;
        if (top > 0) {
            EXPECT_EQ(at(s * 60, 0), ce::RGB(255, 255, 255));
        }
        EXPECT_EQ(at(s * 60, top + s * 2), kBarPicture);
        EXPECT_EQ(at(s * 26 + 1, top + s * look.icon_y), kIcons);
        EXPECT_EQ(at(s * 26 - 1, top + s * look.icon_y + 1), kBarPicture);
        EXPECT_EQ(at(s * 26 + 1, top + s * look.icon_y - 1), kBarPicture);
        const int rightEdge = (r.right - r.left) - s * look.right_margin;
        EXPECT_EQ(at(rightEdge - 1, top + s * 14), kIcons);
        EXPECT_EQ(at(rightEdge, top + s * 14), kBarPicture);
        EXPECT_EQ(at(s * 60, top + s * 28), kLine);
        EXPECT_NE(at(s * 60, top + s * 28 + s), kLine);
    };
    OpenSheet();
    check({"General page", 1, 6, 10}, ScreenRect(PageOf(IDC_HOME_LIST)));
    Press(IDC_ADD);
    Advance(30);
    Idle();
    ce::HWND chooser;
    {
        ce::Device::HostScope scope(device());
        chooser = ce::GetForegroundWindow();
    }
    ASSERT_NE(chooser, Sheet());
    check({"chooser", 0, 5, 5}, ScreenRect(chooser));
}

} // namespace
} // namespace taskwarden::testing
