// Swipedeck started from the StartUp folder, as the phone starts it, with the phone's own long list.

#include "tests/fingerscroll/SwipedeckFixture.h"

#include "device/stock/ScrollPrograms.h"
#include "platform/kernel/Device.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

namespace {

using swipedeck::testing::SwipedeckFixture;

class StockListTest : public SwipedeckFixture {
protected:
    bool StartUp() const override { return true; }
};

TEST_F(StockListTest, AFlickScrollsTheStockListBy256Rows) {
    // The lock screen from the StartUp folder shows first; sliding its knob past the strip unlocks.
    Advance(200);
    Down(25, 270);
    Move(230, 270);
    Up(230, 270);
    Start(u"\\Windows\\LongList.exe");
    Idle();
    Advance(200);
    ce::HWND list;
    {
        ce::Device::HostScope scope(device());
        list = ce::GetWindow(ce::FindWindow(travona::stock::kLongListClass, nullptr), ce::GW_CHILD);
    }
    ASSERT_TRUE(IsSubclassed(list));
    Down(120, 250);
    Advance(100);
    Up(120, 150);
    ce::Device::HostScope scope(device());
    EXPECT_EQ(ce::GetScrollPos(list, ce::SB_VERT), 256);
}

} // namespace
