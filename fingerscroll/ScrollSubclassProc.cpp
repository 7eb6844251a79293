/*
 * Handles the messages of a subclassed scrollable control and turns finger strokes into line
 * scrolls, flings, clicks and selections. Touch-down records the anchor and the times in the
 * engine's gesture state, moves scroll against that anchor, and release decides between a tap and
 * a fling. The three handlers share nothing but that state, so a stroke makes sense only in that
 * order. Most messages end at the procedure the window had before, except a touch-down that stops
 * a fling or lands on a list view.
 */
#include "fingerscroll/ScrollSubclassProc.h"

#include "fingerscroll/Engine.h"
#include "fingerscroll/FlingThread.h"
#include "fingerscroll/ListViewTap.h"
#include "fingerscroll/MessagePoint.h"
#include "fingerscroll/WindowClasses.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/Gesture.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

#include <array>
#include <cmath>

namespace swipedeck {

namespace {

constexpr int kClassNameChars = 255;

// The window a message is for, with its rectangle and class name read anew for that message.
struct Target {
    ce::HWND hwnd;
    ce::RECT rect{};
    std::array<char16_t, kClassNameChars + 1> className{};

    std::u16string_view class_name() const { return std::u16string_view(className.data()); }
    // Adds the window's corner to the message's point: (10, 20) in a window at (0, 26) gives (10,
    // 46). Anchors are kept in these coordinates, so points from different messages must go
    // through here before they are compared.
    ce::POINT ScreenPoint(ce::LPARAM lParam) const {
        const ce::POINT client = MessagePoint(lParam);
        return ce::POINT{client.x + rect.left, client.y + rect.top};
    }
};

// One line scroll, on an axis that has a range to scroll in.
enum class LineScroll { NoRange, Scrolled, AtEnd };

LineScroll ScrollOneLine(ce::HWND hwnd, Axis axis, bool movedDownOrRight, Inversion inversion) {
    const int bar = axis == Axis::Vertical ? ce::SB_VERT : ce::SB_HORZ;
    int minimum = 0;
    int maximum = 0;
    // A maximum of 0 counts as nothing to scroll, and no message is sent.
    if (!ce::GetScrollRange(hwnd, bar, &minimum, &maximum) || maximum == 0)
        return LineScroll::NoRange;
    ce::SendMessage(hwnd, axis == Axis::Vertical ? ce::WM_VSCROLL : ce::WM_HSCROLL,
                    ScrollCode(movedDownOrRight, inversion), 0);
    // SendMessage returns only after the control has handled the scroll, so this reads the new
    // position. Standing at either end counts as AtEnd, whichever way the finger went.
    const int position = ce::GetScrollPos(hwnd, bar);
    return position == minimum || position == maximum ? LineScroll::AtEnd : LineScroll::Scrolled;
}

ce::LRESULT OnTouchDown(Engine& engine, const Target& target, const ce::WNDPROC& passOn, ce::WPARAM wParam,
                        ce::LPARAM lParam) {
    const ce::DWORD now = ce::GetTickCount();
    const ce::POINT point = target.ScreenPoint(lParam);
    // A touch-down that stops a fling is the user catching the content: it is neither passed on nor
    // the start of a tap.
    const bool stoppedFling = engine.WithGesture([&](GestureState& state) {
        state.tapCandidate = true;
        // Setting the move time here keeps the first move of a stroke from being measured against
        // the previous stroke and taken for a pause.
        state.lastMoveTime = now;
        state.anchor = point;
        if (!engine.fling().Stop())
            return false;
        state.tapCandidate = false;
        return true;
    });
    if (stoppedFling)
        return 0;
    engine.WithGesture([&](GestureState& state) { state.touchDownTime = now; });
    // A list view never sees the button go down. Its item is clicked at release by ClickListItem
    // instead, once it is known that the stroke was a tap and not a drag.
    if (IsListViewClass(target.class_name())) {
        ce::SHRGINFO info;
        info.hwndClient = target.hwnd;
        info.ptDown = MessagePoint(lParam);
        info.dwFlags = ce::SHRG_LONGDELAY;
        ce::SHRecognizeGesture(&info);
        return 0;
    }
    return ce::CallWindowProc(passOn, target.hwnd, ce::WM_LBUTTONDOWN, wParam, lParam);
}

ce::LRESULT OnMove(Engine& engine, const Target& target, const ce::WNDPROC& passOn, ce::WPARAM wParam,
                   ce::LPARAM lParam) {
    const ce::DWORD now = ce::GetTickCount();
    const ce::POINT point = target.ScreenPoint(lParam);
    const auto passOnMove = [&] { return ce::CallWindowProc(passOn, target.hwnd, ce::WM_MOUSEMOVE, wParam, lParam); };

    struct Move {
        bool paused = false;
        ce::POINT anchor{};
    };
    const Move move = engine.WithGesture([&](GestureState& state) {
        // After a pause the anchor only follows the finger: the last-move time stays where it was, so
        // the rest of the stroke neither scrolls nor taps.
        if (TicksBetween(state.lastMoveTime, now) > kPauseMs) {
            state.anchor = point;
            state.tapCandidate = false;
            return Move{true, point};
        }
        state.lastMoveTime = now;
        return Move{false, state.anchor};
    });
    if (move.paused)
        return passOnMove();

    const double dx = static_cast<double>(point.x - move.anchor.x);
    const double dy = static_cast<double>(point.y - move.anchor.y);
    const Axis axis = AxisOf(dx, dy);
    // A move that did not move (a repeated sample) is a tie too, but has no direction to scroll in.
    const bool moved = dx != 0.0 || dy != 0.0;
    // One move message gives at most one line scroll, however far the finger went. Sideways
    // movement scrolls only in the HTML views; elsewhere it goes straight on to the anchor step.
    if (moved && (axis == Axis::Vertical || IsHtmlViewClass(target.class_name()))) {
        const bool movedDownOrRight = axis == Axis::Vertical ? point.y > move.anchor.y : point.x > move.anchor.x;
        const LineScroll scrolled = ScrollOneLine(target.hwnd, axis, movedDownOrRight, engine.inversion());
        // A control with no range keeps the tap alive, so a slightly unsteady finger on a short
        // list can still click an item.
        if (scrolled != LineScroll::NoRange)
            engine.WithGesture([](GestureState& state) { state.tapCandidate = false; });
        // This return skips the anchor step below, so the next move is measured from the same
        // anchor again.
        if (scrolled == LineScroll::AtEnd)
            return passOnMove();
    }
    // For the first 500 ms the anchor stays at the touch-down point, so a quick flick is measured
    // at release over its whole length. Later it follows the finger, and a slow drag ends close to
    // its anchor, which OnRelease takes as no fling.
    engine.WithGesture([&](GestureState& state) {
        if (TicksBetween(state.touchDownTime, now) > kAnchorHoldMs)
            state.anchor = point;
    });
    return passOnMove();
}

ce::LRESULT OnRelease(Engine& engine, const Target& target, const ce::WNDPROC& passOn, ce::WPARAM wParam,
                      ce::LPARAM lParam) {
    const ce::DWORD now = ce::GetTickCount();
    const ce::POINT point = target.ScreenPoint(lParam);
    struct Release {
        ce::POINT anchor{};
        ce::DWORD touchDownTime = 0;
        bool tapCandidate = false;
    };
    const Release release = engine.WithGesture([](const GestureState& state) {
        return Release{state.anchor, state.touchDownTime, state.tapCandidate};
    });
    const double dx = static_cast<double>(point.x - release.anchor.x);
    const double dy = static_cast<double>(point.y - release.anchor.y);
    // Less than 32 pixels on both axes never flings, even when the stroke has already scrolled.
    // The click also needs tapCandidate, which a scroll, a pause or a stopped fling has cleared.
    if (IsTap(dx, dy)) {
        if (release.tapCandidate && IsListViewClass(target.class_name()))
            ClickListItem(target.hwnd, MessagePoint(lParam));
    } else {
        // The budget depends on distance and time together: 100 pixels down in 200 ms with a
        // vertical factor of 256 gives 100 * 256 / 200 = 128 lines, while the same stroke sideways
        // with a factor of 64 gives 32.
        const ce::DWORD elapsed = TicksBetween(release.touchDownTime, now);
        FlingOrder order;
        order.target = target.hwnd;
        order.axis = AxisOf(dx, dy);
        if (order.axis == Axis::Vertical) {
            order.budget = FlingBudget(dy, engine.speed().vertical, elapsed);
            order.movedDownOrRight = point.y > release.anchor.y;
        } else {
            order.budget = FlingBudget(dx, engine.speed().horizontal, elapsed);
            order.movedDownOrRight = point.x > release.anchor.x;
        }
        StartFling(engine.shared_from_this(), order);
    }
    return ce::CallWindowProc(passOn, target.hwnd, ce::WM_LBUTTONUP, wParam, lParam);
}

} // namespace

ce::LRESULT ScrollSubclassProc(Engine& engine, ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                               ce::LPARAM lParam) {
    // The procedure is held as a copy for the whole message, so it can still be called if the
    // window's table entry goes away meanwhile.
    const ce::WNDPROC passOn = engine.window_table().PassOnProcedure(hwnd);
    Target target{hwnd};
    ce::GetWindowRect(hwnd, &target.rect);
    // The buffer starts as zeros, so if no name is written it reads as empty and matches none of
    // the classes tested here.
    ce::GetClassName(hwnd, target.className.data(), static_cast<int>(target.className.size()));

    switch (message) {
    case ce::WM_LBUTTONDOWN:
        return OnTouchDown(engine, target, passOn, wParam, lParam);
    case ce::WM_MOUSEMOVE:
        return OnMove(engine, target, passOn, wParam, lParam);
    case ce::WM_LBUTTONUP:
        return OnRelease(engine, target, passOn, wParam, lParam);
    case ce::WM_NOTIFY:
        if (IsListViewClass(target.class_name())) {
            const auto* info = reinterpret_cast<const ce::NMRGINFO*>(lParam);
            // The gesture's point is in screen coordinates, so the window's corner is taken off
            // again before the item is looked up. The notification itself is still passed on.
            if (info && info->hdr.code == ce::GN_CONTEXTMENU)
                SelectHeldItem(hwnd, ce::POINT{info->ptAction.x - target.rect.left, info->ptAction.y - target.rect.top});
        }
        break;
    default:
        break;
    }
    return ce::CallWindowProc(passOn, hwnd, message, wParam, lParam);
}

} // namespace swipedeck
