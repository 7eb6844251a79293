// A window's scroll bars as the window manager keeps them: which windows have one, and the position
// kept within the last full page whatever a control asks for.

#include "platform/kernel/Kernel.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

class ScrollBarsTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    ce::HWND Make(ce::DWORD style) {
        ce::WNDCLASS wc;
        wc.lpszClassName = u"Bars";
        wc.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return ce::DefWindowProc(h, m, w, l); };
        ce::RegisterClass(&wc);
        return ce::CreateWindowEx(0, u"Bars", u"", style, 0, 0, 50, 50, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    }
};

TEST_F(ScrollBarsTest, AWindowHasABarByItsStyleOrOnceGivenOne) {
    ce::Device::HostScope scope(device());
    const ce::HWND plain = Make(0);
    ce::SCROLLINFO info;
    info.fMask = ce::SIF_ALL;
    EXPECT_FALSE(ce::GetScrollInfo(plain, ce::SB_VERT, &info));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_NO_SCROLLBARS);
    EXPECT_EQ(ce::GetScrollPos(plain, ce::SB_HORZ), 0);
    EXPECT_FALSE(ce::GetScrollInfo(ce::HWND{0x4242}, ce::SB_VERT, &info));

    const ce::HWND styled = Make(ce::WS_VSCROLL);
    EXPECT_TRUE(ce::GetScrollInfo(styled, ce::SB_VERT, &info));
    EXPECT_FALSE(ce::GetScrollInfo(styled, ce::SB_HORZ, &info));

    EXPECT_TRUE(ce::SetScrollRange(plain, ce::SB_HORZ, 0, 10, ce::FALSE));
    int low = -1;
    int high = -1;
    EXPECT_TRUE(ce::GetScrollRange(plain, ce::SB_HORZ, &low, &high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10);
}

TEST_F(ScrollBarsTest, ThePositionStaysWithinTheLastFullPage) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = Make(0);
    struct Case {
        int min;
        int max;
        ce::UINT page;
        int asked;
        int kept;
    };
    const Case cases[] = {
        {0, 499, 14, 100, 100},
        {0, 499, 14, 490, 486},  // 499 - 14 + 1
        {0, 499, 0, 499, 499},   // without a page the maximum itself
        {0, 499, 14, -5, 0},
        {10, 5, 0, 7, 10},       // a maximum below the minimum is the minimum
        {0, 9, 50, 3, 0},        // a page larger than the range shows it all
    };
    for (const auto& c : cases) {
        ce::SCROLLINFO info;
        info.fMask = ce::SIF_ALL;
        info.nMin = c.min;
        info.nMax = c.max;
        info.nPage = c.page;
        info.nPos = c.asked;
        EXPECT_EQ(ce::SetScrollInfo(hwnd, ce::SB_VERT, &info, ce::FALSE), c.kept) << c.asked;
        EXPECT_EQ(ce::GetScrollPos(hwnd, ce::SB_VERT), c.kept);
    }
    EXPECT_EQ(ce::SetScrollPos(hwnd, ce::SB_VERT, 1, ce::FALSE), 0);
}

} // namespace
} // namespace travona::testing
