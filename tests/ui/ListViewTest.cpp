// The list view as the phone's long list shows it: its rows as a vertical range in rows, line and
// page requests, hit testing, item states and the next item, the selection mark, and what a tap
// tells the parent.

#include "device/stock/ScrollPrograms.h"
#include "platform/user/CommonControls.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

// Drives a list view through window messages and stylus input, and checks its scroll position, hit
// tests, item states and what its parent receives. The first fixture starts the long-list program,
// takes the first child of its window as the list, and keeps that handle for its helpers. Send,
// Tap and Vertical each enter the device's HostScope themselves, so a test enters one only for
// direct calls. After a tap or a console key, Idle has to run before the result is read. The
// owner-drawn test builds its own parent and list instead, and logs the owner messages in a vector
// that it compares at the end.
class ListViewTest : public DeviceFixture {
protected:
    // Idle gives the started program time to create its window before FindWindow looks for it. A
    // fatal failure in SetUp makes the test framework skip the test body, so no test runs with a
    // null list.
    void SetUp() override {
        DeviceFixture::SetUp();
        Start(u"\\Windows\\LongList.exe");
        Idle();
        ce::Device::HostScope scope(device());
        list = ce::FindWindow(nullptr, stock::kLongListTitle);
        list = ce::GetWindow(list, ce::GW_CHILD);
        ASSERT_TRUE(list);
    }

    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value.
    ce::SCROLLINFO Vertical() {
        ce::Device::HostScope scope(device());
        ce::SCROLLINFO info;
        info.fMask = ce::SIF_ALL;
        EXPECT_TRUE(ce::GetScrollInfo(list, ce::SB_VERT, &info));
        return info;
    }

    // Both points are in screen coordinates. Press and release are separate so that a test can let
    // go on another row. It doesn't wait, so callers run Idle before they look at the outcome.
    void Tap(ce::POINT down, ce::POINT up) {
        ce::Device::HostScope scope(device());
        ce::InjectStylus(device(), ce::StylusAction::Down, down);
        ce::InjectStylus(device(), ce::StylusAction::Up, up);
    }

    // SendMessage returns once the list has handled the message, so a test can read the new state
    // straight away without Idle.
    ce::LRESULT Send(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
        ce::Device::HostScope scope(device());
        return ce::SendMessage(list, message, wParam, lParam);
    }

    ce::HWND list;
};

TEST_F(ListViewTest, RowsAreTheVerticalRangeAndLineRequestsMoveTheTopRowOneForOne) {
    const ce::SCROLLINFO start = Vertical();
    EXPECT_EQ(start.nMin, 0);
    EXPECT_EQ(start.nMax, stock::kLongListRows - 1);
    const int page = static_cast<int>(start.nPage);
    EXPECT_EQ(page, Send(ce::LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GT(page, 5);
    // nMax is the index of the last row and counts as part of the range, so the highest position
    // is nMax - page + 1, which equals the row count less one page.
    const int last = stock::kLongListRows - page;
    struct Case {
        ce::WORD request;
        int thumb;
        int expected;
    };
    // The order matters, as each case starts from the position the one before it left: two
    // line-downs give 2, a page-down 2 + page, and a line-up 1 + page.
    const Case cases[] = {
        {ce::SB_LINEUP, 0, 0},       // already at the top
        {ce::SB_LINEDOWN, 0, 1},
        {ce::SB_LINEDOWN, 0, 2},
        {ce::SB_PAGEDOWN, 0, 2 + page},
        {ce::SB_LINEUP, 0, 1 + page},
        {ce::SB_THUMBPOSITION, 250, 250},
        {ce::SB_BOTTOM, 0, last},
        {ce::SB_LINEDOWN, 0, last},  // the last full page is the end
        {ce::SB_THUMBTRACK, 9999, last},
        {ce::SB_TOP, 0, 0},
    };
    for (const auto& c : cases) {
        // The request travels in the low word and the thumb position in the high word, which
        // matters only for the two thumb requests.
        Send(ce::WM_VSCROLL, ce::MAKEWPARAM(c.request, static_cast<ce::WORD>(c.thumb)), 0);
        EXPECT_EQ(Vertical().nPos, c.expected) << "request " << c.request;
        EXPECT_EQ(Send(ce::LVM_GETTOPINDEX, 0, 0), c.expected);
    }
    ce::Device::HostScope scope(device());
    EXPECT_EQ(ce::GetScrollPos(list, ce::SB_VERT), 0);
    ce::SCROLLINFO sideways;
    sideways.fMask = ce::SIF_ALL;
    // GetScrollPos also answers 0 when it fails, so the horizontal information must be readable
    // first for the 0 below to mean that nothing moved.
    ASSERT_TRUE(ce::GetScrollInfo(list, ce::SB_HORZ, &sideways));
    // One column as wide as the list: nothing to scroll sideways.
    ce::SendMessage(list, ce::WM_HSCROLL, ce::SB_LINERIGHT, 0);
    EXPECT_EQ(ce::GetScrollPos(list, ce::SB_HORZ), 0);
}

TEST_F(ListViewTest, HitTestTellsTheCheckBoxTheLabelAndNowhere) {
    // With row 10 on top, a hit test that forgot to add the top row would answer 2 instead of 12.
    Send(ce::WM_VSCROLL, ce::MAKEWPARAM(ce::SB_THUMBPOSITION, 10), 0);
    // The message reads the wanted part of the row from the left field and then overwrites the
    // whole rectangle with the answer.
    ce::RECT row{ce::LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(Send(ce::LVM_GETITEMRECT, 12, reinterpret_cast<ce::LPARAM>(&row)));
    ce::RECT client;
    {
        ce::Device::HostScope scope(device());
        ce::GetClientRect(list, &client);
    }
    const int rowHeight = row.bottom - row.top;
    struct Case {
        ce::POINT point;
        int item;
        ce::UINT flags;
    };
    // The box is as wide as a row is high, so x = rowHeight is already label. The right and bottom
    // edges of the client rectangle are exclusive, so client.right and client.bottom are the first
    // pixels outside.
    const Case cases[] = {
        {{rowHeight / 2, row.top + 1}, 12, ce::LVHT_ONITEMSTATEICON},
        {{rowHeight, row.top + 1}, 12, ce::LVHT_ONITEMLABEL}, // the first pixel past the box
        {{client.right - 1, row.bottom - 1}, 12, ce::LVHT_ONITEMLABEL},
        {{5, 0}, 10, ce::LVHT_ONITEMSTATEICON},
        {{5, client.bottom}, -1, ce::LVHT_BELOW},
        {{-1, 5}, -1, ce::LVHT_TOLEFT},
        {{client.right, 5}, -1, ce::LVHT_TORIGHT},
    };
    for (const auto& c : cases) {
        ce::LVHITTESTINFO hit;
        hit.pt = c.point;
        EXPECT_EQ(Send(ce::LVM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit)), c.item) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.iItem, c.item);
        EXPECT_EQ(hit.flags, c.flags) << c.point.x << "," << c.point.y;
    }
}

TEST_F(ListViewTest, StatesNextItemSelectionMarkAndEnsureVisible) {
    ce::LVITEM state;
    state.stateMask = ce::LVIS_FOCUSED | ce::LVIS_SELECTED;
    state.state = ce::LVIS_FOCUSED | ce::LVIS_SELECTED;
    ASSERT_TRUE(Send(ce::LVM_SETITEMSTATE, 7, reinterpret_cast<ce::LPARAM>(&state)));
    // 3 is LVIS_FOCUSED (1) and LVIS_SELECTED (2) together.
    EXPECT_EQ(Send(ce::LVM_GETITEMSTATE, 7, ce::LVIS_SELECTED | ce::LVIS_FOCUSED), 3);
    // A start of -1 searches from the first row. The start row itself is left out of the search,
    // so starting from 7 finds nothing more.
    EXPECT_EQ(Send(ce::LVM_GETNEXTITEM, static_cast<ce::WPARAM>(-1), ce::LVNI_SELECTED), 7);
    EXPECT_EQ(Send(ce::LVM_GETNEXTITEM, 7, ce::LVNI_SELECTED), -1);
    // Single selection: selecting another row leaves it the only one.
    ASSERT_TRUE(Send(ce::LVM_SETITEMSTATE, 9, reinterpret_cast<ce::LPARAM>(&state)));
    EXPECT_EQ(Send(ce::LVM_GETITEMSTATE, 7, 3), 0);
    EXPECT_EQ(Send(ce::LVM_GETNEXTITEM, static_cast<ce::WPARAM>(-1), ce::LVNI_FOCUSED), 9);
    EXPECT_EQ(Send(ce::LVM_GETSELECTEDCOUNT, 0, 0), 1);
    // Check boxes are state images: every row starts unchecked.
    EXPECT_EQ(Send(ce::LVM_GETITEMSTATE, 3, ce::LVIS_STATEIMAGEMASK), static_cast<ce::LRESULT>(ce::INDEXTOSTATEIMAGEMASK(1)));

    // Selecting rows 7 and 9 by message hasn't touched the mark, which is still -1. Setting it
    // returns the previous mark.
    EXPECT_EQ(Send(ce::LVM_GETSELECTIONMARK, 0, 0), -1);
    EXPECT_EQ(Send(ce::LVM_SETSELECTIONMARK, 0, 42), -1);
    EXPECT_EQ(Send(ce::LVM_SETSELECTIONMARK, 0, 43), 42);
    EXPECT_EQ(Send(ce::LVM_GETSELECTIONMARK, 0, 0), 43);

    const int page = static_cast<int>(Vertical().nPage);
    // The list scrolls no further than it must. A row below the view becomes the last full row:
    // with a page of 10, row 300 would put 291 on top. A row above the view becomes the top row.
    Send(ce::LVM_ENSUREVISIBLE, 300, ce::FALSE);
    EXPECT_EQ(Vertical().nPos, 300 - page + 1);
    Send(ce::LVM_ENSUREVISIBLE, 300 - page + 3, ce::FALSE); // already shown: nothing moves
    EXPECT_EQ(Vertical().nPos, 300 - page + 1);
    Send(ce::LVM_ENSUREVISIBLE, 20, ce::FALSE);
    EXPECT_EQ(Vertical().nPos, 20);
}

TEST_F(ListViewTest, ATapSelectsAndClicksAndATapOnTheBoxTogglesIt) {
    ce::RECT row{ce::LVIR_BOUNDS, 0, 0, 0};
    Send(ce::LVM_GETITEMRECT, 2, reinterpret_cast<ce::LPARAM>(&row));
    ce::RECT place;
    {
        ce::Device::HostScope scope(device());
        ce::GetWindowRect(list, &place);
    }
    // The row rectangle is relative to the list while a tap needs screen coordinates, so the
    // list's window position is added.
    const int y = place.top + row.top + 2;
    const int rowHeight = row.bottom - row.top;
    // Three row heights from the left edge is well past the box, so this tap selects the row and
    // leaves its check image at 1.
    Tap({place.left + rowHeight * 3, y}, {place.left + rowHeight * 3, y});
    Idle();
    EXPECT_EQ(Send(ce::LVM_GETITEMSTATE, 2, 3), 3);
    EXPECT_EQ(Send(ce::LVM_GETITEMSTATE, 2, ce::LVIS_STATEIMAGEMASK), static_cast<ce::LRESULT>(ce::INDEXTOSTATEIMAGEMASK(1)));
    Tap({place.left + rowHeight / 2, y}, {place.left + rowHeight / 2, y});
    Idle();
    EXPECT_EQ(Send(ce::LVM_GETITEMSTATE, 2, ce::LVIS_STATEIMAGEMASK), static_cast<ce::LRESULT>(ce::INDEXTOSTATEIMAGEMASK(2)));
    // A press on one row and a release on another is no click.
    Tap({place.left + rowHeight * 3, y}, {place.left + rowHeight * 3, y + rowHeight});
    Idle();
    // The two taps on row 2 leave one line each, and the drag to row 3 adds none.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"longlist 78 2 -2", "longlist 78 2 -2"}));
    EXPECT_EQ(Send(ce::LVM_GETSELECTIONMARK, 0, 0), 2);
}

TEST_F(ListViewTest, TheSoftKeysBringTheListBackToItsTopAndEndTheProgram) {
    // Starts away from the top so that the return to 0 is a visible change.
    Send(ce::WM_VSCROLL, ce::MAKEWPARAM(ce::SB_THUMBPOSITION, 120), 0);
    Console("key 0x71");
    Idle();
    EXPECT_EQ(Vertical().nPos, 0);
    Console("key 0x70");
    Idle();
    ce::Device::HostScope scope(device());
    EXPECT_FALSE(ce::IsWindow(list));
}

// A list of owner-drawn fixed rows made by a test window: its parent gives the row height once and
// draws each row that shows.
class OwnerDrawnListTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }
};

TEST_F(OwnerDrawnListTest, TheParentMeasuresOnceAndDrawsEveryRowThatShows) {
    ce::Device::HostScope scope(device());
    // Registers the list view's window class, which has to exist before CreateWindowEx can use it.
    ce::InitCommonControls();
    std::vector<std::string> seen;
    ce::WNDCLASS wc;
    wc.lpszClassName = u"Owner";
    wc.lpfnWndProc = [&seen](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
        if (m == ce::WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<ce::MEASUREITEMSTRUCT*>(l);
            seen.push_back("measure " + std::to_string(measure->CtlID));
            measure->itemHeight = 40;
            return ce::TRUE;
        }
        if (m == ce::WM_DRAWITEM) {
            const auto* draw = reinterpret_cast<const ce::DRAWITEMSTRUCT*>(l);
            seen.push_back("draw " + std::to_string(draw->itemID) + " at " + std::to_string(draw->rcItem.top) +
                           (draw->itemState & ce::ODS_SELECTED ? " selected" : ""));
            return ce::TRUE;
        }
        return ce::DefWindowProc(h, m, w, l);
    };
    ce::RegisterClass(&wc);
    const ce::HWND parent = ce::CreateWindowEx(0, u"Owner", u"Owner", ce::WS_VISIBLE, 0, 0, 240, 100, ce::HWND{},
                                               ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    // The child id 7 comes back to the parent as CtlID, which is why the log starts with "measure
    // 7".
    const ce::HWND list = ce::CreateWindowEx(
        0, ce::WC_LISTVIEW, u"", ce::WS_CHILD | ce::WS_VISIBLE | ce::LVS_REPORT | ce::LVS_OWNERDRAWFIXED | ce::LVS_SHOWSELALWAYS |
            ce::LVS_NOCOLUMNHEADER,
        0, 0, 240, 100, parent, ce::HMENU{7}, ce::HINSTANCE{}, nullptr);
    ASSERT_TRUE(list);
    for (int i = 0; i < 5; ++i) {
        ce::LVITEM item;
        item.iItem = i;
        ce::SendMessage(list, ce::LVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&item));
    }
    ce::LVITEM state;
    state.state = state.stateMask = ce::LVIS_SELECTED;
    ce::SendMessage(list, ce::LVM_SETITEMSTATE, 1, reinterpret_cast<ce::LPARAM>(&state));
    // Only full rows count: 100 pixels hold two rows of 40, with 20 pixels left over.
    EXPECT_EQ(ce::SendMessage(list, ce::LVM_GETCOUNTPERPAGE, 0, 0), 2);
    // Without this check, resize(1) on an empty log would add an empty string instead of keeping
    // the measure line.
    ASSERT_FALSE(seen.empty());
    seen.resize(1); // the measure at creation; rows drawn from here on
    ce::InvalidateRect(list, nullptr, ce::FALSE);
    // Paints at once, so the draw lines are in the log before the comparison.
    ce::UpdateWindow(list);
    // Row 2 at 80 is cut off at 100 but still drawn, while row 3 would start at 120 and is not. No
    // second measure line appears, so the height given at creation is kept.
    EXPECT_EQ(seen, (std::vector<std::string>{"measure 7", "draw 0 at 0", "draw 1 at 40 selected", "draw 2 at 80"}));
    ce::DestroyWindow(parent);
}

} // namespace
} // namespace travona::testing
