/*
 * Watches the menu bar's touch-downs and moves for a stroke up, right or left and starts the
 * action that belongs to it. The touch-down stores the starting point in the shared gesture
 * variables, and each move is measured from there. Every message, part of a stroke or not, still
 * goes on to the procedure that was replaced.
 */
#include "fingerscroll/MenuBarSubclassProc.h"

#include "fingerscroll/Engine.h"
#include "fingerscroll/LaunchSibling.h"
#include "fingerscroll/MessagePoint.h"
#include "fingerscroll/SwitchToPreviousTask.h"
#include "platform/user/User.h"

#include <cstdlib>

namespace swipedeck {

namespace {

enum class Stroke { None, Up, Right, Left };

} // namespace

ce::LRESULT MenuBarSubclassProc(Engine& engine, ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                                ce::LPARAM lParam) {
    const ce::WNDPROC passOn = engine.window_table().PassOnProcedure(hwnd);
    const ce::POINT point = MessagePoint(lParam);
    if (message == ce::WM_LBUTTONDOWN) {
        engine.WithGesture([&](GestureState& state) {
            state.menuFired = false;
            state.menuTouchDown = point;
        });
    } else if (message == ce::WM_MOUSEMOVE) {
        // The stroke is decided and marked fired under the lock; the action runs after it.
        const Stroke stroke = engine.WithGesture([&](GestureState& state) {
            // Once a stroke has fired, further moves do nothing until the next touch-down clears
            // the flag.
            if (state.menuFired)
                return Stroke::None;
            // Client y grows downwards, so a positive value means the finger went up. From (100,
            // 20) to (130, 5), up is 15 and left is -30: the sideways branch is taken and 30 is
            // tested against the threshold. Equal distances count as sideways, and a mainly
            // downward move finds nothing.
            const int up = state.menuTouchDown.y - point.y;
            const int left = state.menuTouchDown.x - point.x;
            Stroke found = Stroke::None;
            if (std::abs(up) > std::abs(left)) {
                if (up > kStrokeThreshold)
                    found = Stroke::Up;
            } else if (point.x - state.menuTouchDown.x > kStrokeThreshold) {
                found = Stroke::Right;
            } else if (left > kStrokeThreshold) {
                found = Stroke::Left;
            }
            state.menuFired = found != Stroke::None;
            return found;
        });
        switch (stroke) {
        case Stroke::Up: LaunchSibling(engine.program_folder(), kTaskwardenExe); break;
        case Stroke::Right: LaunchSibling(engine.program_folder(), kTaskflipExe); break;
        case Stroke::Left: SwitchToPreviousTask(); break;
        case Stroke::None: break;
        }
    }
    return ce::CallWindowProc(passOn, hwnd, message, wParam, lParam);
}

} // namespace swipedeck
