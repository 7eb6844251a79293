// The sheet's tab control spans the area of its pages and lies under them: however often it paints
// again, the page on top stays as it was on the screen.

#include "tests/tasks/SheetFixture.h"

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

} // namespace
} // namespace taskwarden::testing
