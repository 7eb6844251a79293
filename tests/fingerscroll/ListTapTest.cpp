// Taps, tap-and-hold and flicks on the platform's own list view, which Swipedeck turns into the
// click the list would have made itself.

#include "tests/fingerscroll/SwipedeckFixture.h"

#include "platform/kernel/Device.h"
#include "platform/shell/Gesture.h"
#include "platform/user/CommonControls.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

namespace {

using swipedeck::testing::kPadLeft;
using swipedeck::testing::kPadTop;
using swipedeck::testing::SwipedeckFixture;
using Events = std::vector<std::string>;

// Comparing a state with this value asks for both bits at once; comparing the masked state with
// zero asks for neither.
constexpr ce::UINT kFocusedSelected = ce::LVIS_FOCUSED | ce::LVIS_SELECTED;

class ListTapTest : public SwipedeckFixture {
protected:
    // The base set-up must run first, since starting the pad needs its device. The assertion stops
    // a test early if Swipedeck has not taken over the list, as the taps would then prove nothing
    // about it.
    void SetUp() override {
        SwipedeckFixture::SetUp();
        StartPadAndSwipedeck(ce::WC_LISTVIEW);
        ASSERT_TRUE(IsSubclassed(m_padChild));
    }

    // The middle of a row's label, and a point on its check box, on the screen.
    ce::POINT LabelPoint(int item) {
        // The row comes back in the list's own coordinates, so the pad's position is added to turn
        // its middle into a screen point.
        const ce::RECT row = ItemRect(item);
        return ce::POINT{kPadLeft + (row.left + row.right) / 2, kPadTop + (row.top + row.bottom) / 2};
    }
    ce::POINT CheckBoxPoint(int item) {
        const ce::RECT row = ItemRect(item);
        const int y = (row.top + row.bottom) / 2;
        ce::Device::HostScope scope(device());
        // Walks along the middle of the row until the list itself reports the check box, so the
        // test does not depend on how wide the icon is drawn. The point returned lies two pixels
        // further in, off the edge.
        for (int x = row.left; x < row.right; ++x) {
            ce::LVHITTESTINFO hit;
            hit.pt = ce::POINT{x, y};
            ce::SendMessage(m_padChild, ce::LVM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit));
            if (hit.flags == ce::LVHT_ONITEMSTATEICON && hit.iItem == item)
                return ce::POINT{kPadLeft + x + 2, kPadTop + y};
        }
        // Without a check box the test is marked as failed, and the zero point lets it run on to
        // its end.
        ADD_FAILURE() << "no check box on row " << item;
        return {};
    }
    ce::RECT ItemRect(int item) {
        ce::Device::HostScope scope(device());
        ce::RECT rect{};
        // The message takes its question in the same structure as its answer: left says which
        // rectangle is wanted and is then overwritten with the result.
        rect.left = ce::LVIR_BOUNDS;
        ce::SendMessage(m_padChild, ce::LVM_GETITEMRECT, static_cast<ce::WPARAM>(item), reinterpret_cast<ce::LPARAM>(&rect));
        return rect;
    }
    ce::UINT State(int item, ce::UINT mask) {
        ce::Device::HostScope scope(device());
        return static_cast<ce::UINT>(ce::SendMessage(m_padChild, ce::LVM_GETITEMSTATE, static_cast<ce::WPARAM>(item), mask));
    }
    // The finger rests for 50 ms, far less than a hold, and is lifted where it went down, so the
    // stroke has no movement that could scroll.
    void Tap(ce::POINT point) {
        Down(point.x, point.y);
        Advance(50);
        Up(point.x, point.y);
    }
};

// The parent must hear of the click before the activation, and exactly once each. The second tap
// shows that the selection moves and is not added to.
TEST_F(ListTapTest, ATapClicksTheItemAndTellsTheParentInOrder) {
    Tap(LabelPoint(2));
    EXPECT_EQ(TakeEvents(), (Events{"click 2", "activate 2"}));
    EXPECT_EQ(State(2, kFocusedSelected), kFocusedSelected);

    Tap(LabelPoint(4));
    EXPECT_EQ(TakeEvents(), (Events{"click 4", "activate 4"}));
    EXPECT_EQ(State(2, kFocusedSelected), 0u); // the previous selection is cleared
    EXPECT_EQ(State(4, kFocusedSelected), kFocusedSelected);
}

// The box may start in either state, so the expected one is worked out from what is there. From
// image 1 the first tap gives 2 and the second gives 1 again; each tap still reports a click and
// an activation.
TEST_F(ListTapTest, ATapOnTheCheckBoxTogglesIt) {
    const ce::UINT before = State(3, ce::LVIS_STATEIMAGEMASK);
    const ce::UINT toggled = before == ce::INDEXTOSTATEIMAGEMASK(1) ? ce::INDEXTOSTATEIMAGEMASK(2) : ce::INDEXTOSTATEIMAGEMASK(1);
    Tap(CheckBoxPoint(3));
    EXPECT_EQ(State(3, ce::LVIS_STATEIMAGEMASK), toggled);
    Tap(CheckBoxPoint(3));
    EXPECT_EQ(State(3, ce::LVIS_STATEIMAGEMASK), toggled == ce::INDEXTOSTATEIMAGEMASK(2) ? ce::INDEXTOSTATEIMAGEMASK(1)
                                                                                       : ce::INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(TakeEvents(), (Events{"click 3", "activate 3", "click 3", "activate 3"}));
}

TEST_F(ListTapTest, TapAndHoldSelectsTheItemUnderTheFinger) {
    const ce::POINT held = LabelPoint(5);
    Down(held.x, held.y);
    // One millisecond short of the hold time nothing may be selected, and the next millisecond
    // completes it, so the threshold is tested exactly.
    Advance(ce::kGestureLongHoldMs - 1);
    EXPECT_EQ(State(5, kFocusedSelected), 0u);
    Advance(1);
    EXPECT_EQ(State(5, kFocusedSelected), kFocusedSelected);
    EXPECT_TRUE(TakeEvents().empty()); // no click while the finger is still down
    Up(held.x, held.y);
}

// A stroke that scrolled, or paused over a second, ends in no click even when it is released where
// the last move was.
TEST_F(ListTapTest, NoClickAfterScrollingOrAPause) {
    // The first stroke moves ten pixels and scrolls. The second moves only two, but after 1200 ms,
    // so it is the pause and not the distance that rules out a click.
    const ce::POINT row = LabelPoint(3);
    Down(row.x, row.y);
    Advance(600);
    Move(row.x, row.y - 10);
    Advance(10);
    Up(row.x, row.y - 10);

    Down(row.x, row.y);
    Advance(1200);
    Move(row.x, row.y + 2);
    Advance(10);
    Up(row.x, row.y + 2);
    EXPECT_TRUE(TakeEvents().empty());
}

// A quick stroke of 100 pixels in 100 ms asks for far more lines than the list has, and the
// position must stop at the last full page.
TEST_F(ListTapTest, AFlickStopsWhereTheListEnds) {
    const ce::POINT row = LabelPoint(9);
    // Makes sure the release point is still below the top of the pad, so that the stroke stays
    // over the list.
    ASSERT_GT(row.y - 100, kPadTop);
    Down(row.x, row.y);
    Advance(100);
    Up(row.x, row.y - 100); // 256 lines asked for, fewer rows to go
    ce::Device::HostScope scope(device());
    ce::SCROLLINFO info;
    info.fMask = ce::SIF_ALL;
    ASSERT_TRUE(ce::GetScrollInfo(m_padChild, ce::SB_VERT, &info));
    EXPECT_EQ(info.nMax, swipedeck::testing::kListRows - 1);
    // The largest position leaves exactly one page in view: with rows 0 to 29 and a page of 10, it
    // would be 29 - 10 + 1 = 20.
    EXPECT_EQ(info.nPos, info.nMax - static_cast<int>(info.nPage) + 1);
}

} // namespace
