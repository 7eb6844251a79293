// Drags, flicks and flings on a subclassed control, on the manual clock: what reaches the control, in
// order, and how many line scrolls a flick is worth.

#include "tests/fingerscroll/SwipedeckFixture.h"

#include "platform/kernel/Device.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

namespace {

using swipedeck::testing::kPadTop;
using swipedeck::testing::SwipedeckFixture;
using Events = std::vector<std::string>;

class ScrollStrokeTest : public SwipedeckFixture {};

constexpr int kX = 120;
constexpr int kY = 150;

TEST_F(ScrollStrokeTest, ADragScrollsOneLinePerMoveAndTheContentFollowsTheFinger) {
    StartPadAndSwipedeck(u"RICHEDIT50W", 10);
    ASSERT_TRUE(IsSubclassed(m_padChild));
    Down(kX, kY);
    for (int y : {kY - 10, kY - 20, kY - 30}) { // finger up: the content moves up, line down
        Advance(10);
        Move(kX, y);
    }
    Advance(10);
    Move(kX, kY - 20); // back down, still measured from the touch-down point: line down again
    Advance(10);
    Up(kX, kY - 20); // within 32 px of the anchor: a tap, on a control that has no click
    EXPECT_EQ(TakeEvents(), (Events{"down", "v1", "move", "v1", "move", "v1", "move", "v1", "move", "up"}));

    Down(kX, kY);
    for (int y : {kY + 10, kY + 20}) {
        Advance(10);
        Move(kX, y);
    }
    Advance(10);
    Up(kX, kY + 20);
    EXPECT_EQ(TakeEvents(), (Events{"down", "v0", "move", "v0", "move", "up"}));
}

TEST_F(ScrollStrokeTest, AfterHalfASecondMovementIsMeasuredFromTheLastMove) {
    StartPadAndSwipedeck(u"RICHEDIT50W", 10);
    Down(kX, kY);
    Advance(501);
    Move(kX, kY - 10); // line down; the anchor follows
    Advance(10);
    Move(kX, kY - 5);  // down of the new anchor: line up
    Advance(10);
    Up(kX, kY - 5);
    EXPECT_EQ(TakeEvents(), (Events{"down", "v1", "move", "v0", "move", "up"}));
}

TEST_F(ScrollStrokeTest, APauseOverASecondStopsScrollingUntilTheNextTouchDown) {
    StartPadAndSwipedeck(u"RICHEDIT50W", 10);
    Down(kX, kY);
    Advance(10);
    Move(kX, kY - 10);
    Advance(1001);
    Move(kX, kY - 20);
    Advance(10);
    Move(kX, kY - 60); // the last-move time stayed before the pause: still no scrolling
    Advance(10);
    Up(kX, kY - 60);
    EXPECT_EQ(TakeEvents(), (Events{"down", "v1", "move", "move", "move", "up"}));
}

struct Flick {
    const char* name;
    const char16_t* childClass;
    int top;          // the control's vertical position before the flick
    int dx, dy;       // release minus touch-down
    int ms;           // touch-down to release
    const char* line; // the scroll event the fling sends
    int lines;        // how many of them
};

TEST_F(ScrollStrokeTest, AFlickFlingsByItsSpeedUntilTheBudgetOrTheRangeEnds) {
    const std::vector<Flick> flicks = {
        {"100 px up in 100 ms", u"RICHEDIT50W", 0, 0, -100, 100, "v1", 256},
        {"100 px left in 100 ms", u"PIEHTML", 0, -100, 0, 100, "h1", 64},
        {"80 px down from 250", u"RICHEDIT50W", 250, 0, 80, 80, "v0", 250},
        {"the range ends first", u"RICHEDIT50W", 400, 0, -100, 100, "v1", 99},
        {"exactly 32 px", u"RICHEDIT50W", 0, 0, -32, 100, "v1", 81},
        {"31 px is a tap", u"RICHEDIT50W", 0, 0, -31, 100, "v1", 0},
        {"released in the same tick", u"RICHEDIT50W", 0, 0, -100, 0, "v1", 0},
        {"a tie is horizontal", u"RICHEDIT50W", 0, -50, -50, 100, "h1", 32},
        {"slow: 40 px in a second", u"RICHEDIT50W", 0, 0, -40, 1000, "v1", 10},
    };
    for (const Flick& flick : flicks) {
        SCOPED_TRACE(flick.name);
        StartPadAndSwipedeck(flick.childClass, flick.top);
        Down(kX, kY);
        if (flick.ms)
            Advance(flick.ms);
        Up(kX + flick.dx, kY + flick.dy);
        const Events events = TakeEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), flick.line), flick.lines);
        EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e[0] == 'v' || e[0] == 'h'; }),
                  flick.lines);
        EXPECT_EQ(StopSwipedeck(), 0u);
        {
            ce::Device::HostScope scope(device());
            ce::SendMessage(m_padFrame, ce::WM_CLOSE, 0, 0);
        }
        Idle();
    }
}

// The user catches the content: the fling stops before its next line and the touch-down that stopped
// it never reaches the control.
TEST_F(ScrollStrokeTest, ATouchDownStopsAFlingAndIsSwallowed) {
    StartPadAndSwipedeck(u"RICHEDIT50W", 0);
    m_onScroll = [](ce::HWND hwnd, int handled) {
        if (handled == 10)
            ce::SendMessage(hwnd, ce::WM_LBUTTONDOWN, ce::MK_LBUTTON, ((kY - kPadTop) << 16) | kX);
    };
    Down(kX, kY);
    Advance(100);
    Up(kX, kY - 100);
    EXPECT_EQ(TakeEvents(), (Events{"down", "up", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1"}));
    m_onScroll = nullptr;
    // Not a tap candidate either: the release right after flings nothing and clicks nothing.
    Advance(10);
    Up(kX, kY);
    EXPECT_EQ(TakeEvents(), (Events{"up"}));
}

TEST_F(ScrollStrokeTest, ShutdownDuringAFlingStopsItAndRestoresTheControl) {
    StartPadAndSwipedeck(u"RICHEDIT50W", 0);
    m_onScroll = [](ce::HWND, int handled) {
        if (handled == 5)
            ce::PostMessage(ce::FindWindow(u"HALVORASWIPEDECK", nullptr), ce::WM_COMMAND, 1, 0);
    };
    Down(kX, kY);
    Advance(1);
    Up(kX, kY - 100); // a budget of 25600, bounded by the range's 499
    Advance(1000);
    Idle();
    EXPECT_EQ(WaitExit(*m_swipedeck), 0u);
    m_onScroll = nullptr;
    EXPECT_FALSE(IsSubclassed(m_padChild));
    const int flung = CountEvents("v1");
    EXPECT_GE(flung, 5);
    Down(kX, kY);
    Advance(10);
    Move(kX, kY - 50);
    Up(kX, kY - 50);
    EXPECT_EQ(CountEvents("v1"), flung); // nothing scrolls any more
}

} // namespace
