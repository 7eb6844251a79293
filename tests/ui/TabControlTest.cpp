// The tab control's requests as a program makes them: the selection as tabs come and go, items read
// back, the display area, and hit testing.

#include "platform/user/CommonControls.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <array>
#include <string>

namespace travona::testing {
namespace {

// Drives a tab control directly by messages, with no program or dialog around it. Make builds a
// parent window and the control in it and must come before the other helpers, which send to that
// control. Each test holds one HostScope from its start to its end, since all its window calls are
// its own. One test follows the selection through insertions and deletions, the other compares the
// display area with the tabs' places.
class TabControlTest : public DeviceFixture {
protected:
    ce::LRESULT Send(ce::UINT message, ce::WPARAM wParam = 0, ce::LPARAM lParam = 0) {
        return ce::SendMessage(m_tabs, message, wParam, lParam);
    }
    // Answers with the index the tab really got, which is the end when the one asked for lies
    // beyond it. The text is taken by value because pszText needs writable characters.
    ce::LRESULT Insert(int at, std::u16string text) {
        ce::TCITEM item;
        item.mask = ce::TCIF_TEXT | ce::TCIF_PARAM;
        item.pszText = text.data();
        item.lParam = static_cast<ce::LPARAM>(text.size());
        return Send(ce::TCM_INSERTITEM, static_cast<ce::WPARAM>(at), reinterpret_cast<ce::LPARAM>(&item));
    }
    // Gives "-" when the control has no such tab, so a missing tab differs from one without text.
    // The buffer holds 7 characters and the end mark, enough for names like T0.
    std::u16string Text(int index) {
        char16_t text[8] = {};
        ce::TCITEM item;
        item.mask = ce::TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 8;
        return Send(ce::TCM_GETITEM, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&item)) ? text : u"-";
    }
    void Make(ce::DWORD style) {
        ce::InitCommonControls();
        m_parent = ce::CreateWindowEx(0, u"static", u"Tabs", ce::WS_POPUP, 0, 0, 240, 200, ce::HWND{}, ce::HMENU{},
                                      ce::HINSTANCE{}, nullptr);
        m_tabs = ce::CreateWindowEx(0, ce::WC_TABCONTROL, u"", ce::WS_CHILD | style, 0, 0, 240, 200, m_parent,
                                    ce::HMENU{7}, ce::HINSTANCE{}, nullptr);
        ASSERT_TRUE(m_tabs);
    }

    ce::HWND m_parent;
    ce::HWND m_tabs;
};

TEST_F(TabControlTest, TheSelectionFollowsItsTabAsTabsComeAndGo) {
    ce::Device::HostScope scope(device());
    Make(ce::TCS_BOTTOM);
    EXPECT_EQ(Send(ce::TCM_GETCURSEL), -1);
    struct Step {
        const char* what;
        int op; // 0 insert, 1 delete, 2 select (answering the previous selection)
        int index;
        ce::LRESULT answer;
        int selected;
    };
    // The steps build on each other. T0 and T1 go in, T1 is selected, and T2 at the front moves it
    // to 2. Selecting 5 answers -1 and leaves the selection alone. Deleting T2 brings T1 back to
    // 1, and deleting T1 leaves T0 with nothing selected.
    const std::array steps = {
        Step{"the first tab is selected as it comes", 0, 0, 0, 0},
        Step{"past the end goes last", 0, 9, 1, 0},
        Step{"select the second", 2, 1, 0, 1},
        Step{"a tab before the selection moves it on", 0, 0, 0, 2},
        Step{"out of range selects nothing", 2, 5, -1, 2},
        Step{"a tab before it goes", 1, 0, ce::TRUE, 1},
        Step{"past the end deletes nothing", 1, 3, ce::FALSE, 1},
        Step{"the selected tab goes: none is selected", 1, 1, ce::TRUE, -1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ce::LRESULT answer = 0;
        // A new tab is named after the number of tabs before it. The deletions come after the
        // insertions, so the names T0, T1 and T2 are distinct.
        if (step.op == 0)
            answer = Insert(step.index, u"T" + std::u16string(1, static_cast<char16_t>(u'0' + Send(ce::TCM_GETITEMCOUNT))));
        else if (step.op == 1)
            answer = Send(ce::TCM_DELETEITEM, static_cast<ce::WPARAM>(step.index));
        else
            answer = Send(ce::TCM_SETCURSEL, static_cast<ce::WPARAM>(step.index));
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(Send(ce::TCM_GETCURSEL), step.selected);
    }
    // What is left: the first tab inserted.
    EXPECT_EQ(Send(ce::TCM_GETITEMCOUNT), 1);
    EXPECT_EQ(Text(0), u"T0");
    EXPECT_EQ(Text(1), u"-");
    EXPECT_EQ(Send(ce::TCM_DELETEALLITEMS), ce::TRUE);
    EXPECT_EQ(Send(ce::TCM_GETITEMCOUNT), 0);
}

TEST_F(TabControlTest, TheDisplayAreaLeavesTheTabsOutAndHitTestsFindThem) {
    ce::Device::HostScope scope(device());
    for (const ce::DWORD style : {ce::TCS_BOTTOM, ce::DWORD{0}}) {
        SCOPED_TRACE(style);
        Make(style);
        Insert(0, u"General");
        Insert(1, u"Other");
        ce::RECT tab{};
        ASSERT_TRUE(Send(ce::TCM_GETITEMRECT, 1, reinterpret_cast<ce::LPARAM>(&tab)));
        // The whole window, in the size Make gives it.
        ce::RECT area{0, 0, 240, 200};
        Send(ce::TCM_ADJUSTRECT, ce::FALSE, reinterpret_cast<ce::LPARAM>(&area));
        // The tabs lie outside the display area, on the side the style names.
        if (style == ce::TCS_BOTTOM)
            EXPECT_LE(area.bottom, tab.top);
        else
            EXPECT_GE(area.top, tab.bottom);
        ce::RECT back = area;
        // TRUE asks the opposite question, which window a display area needs, and must lead back
        // to exactly the rectangle that was started from.
        Send(ce::TCM_ADJUSTRECT, ce::TRUE, reinterpret_cast<ce::LPARAM>(&back));
        EXPECT_EQ(back, (ce::RECT{0, 0, 240, 200}));
        ce::TCHITTESTINFO hit;
        hit.pt = ce::POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
        EXPECT_EQ(Send(ce::TCM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit)), 1);
        EXPECT_EQ(hit.flags, ce::TCHT_ONITEMLABEL);
        // The middle of the display area, where no tab can be.
        hit.pt = ce::POINT{120, (area.top + area.bottom) / 2};
        EXPECT_EQ(Send(ce::TCM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit)), -1);
        EXPECT_EQ(hit.flags, ce::TCHT_NOWHERE);
        // Destroying the parent takes the tab control with it, so the next style starts with new
        // windows.
        ce::DestroyWindow(m_parent);
    }
}

} // namespace
} // namespace travona::testing
