// The foreground and active window, the keyboard focus and the stylus capture.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace ce {

using namespace user_detail;

namespace user_detail {

// WM_ACTIVATE goes to each window on its own thread: a send on the caller's own thread, a post to
// another, so that activation never waits on a busy program.
void Deliver(WindowState& wm, Guard& guard, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = wm.Find(hwnd);
    if (!w)
        return;
    if (w->thread == &CurrentThread()) {
        CallOnOwnThread(guard, wm, hwnd, message, wParam, lParam);
    } else if (w->thread) {
        Post(wm, *w->thread, MSG{hwnd, message, wParam, lParam, 0, {}});
    }
}

} // namespace user_detail

namespace {

// The window at the root of `hwnd`'s owners: its top-level window, that one's owner's, and so on.
HWND RootOwnerOf(const WindowState& wm, HWND hwnd) {
    HWND top = wm.TopLevelOf(hwnd);
    for (const Window* w = wm.Find(top); w && w->owner && wm.TopLevelOf(w->owner); w = wm.Find(top))
        top = wm.TopLevelOf(w->owner);
    return top;
}

// A window that holds the stylus for a mode of its own (an open menu, a press being tracked) while
// the front moves to another family of windows without a tap is told to cancel that mode, so it does
// not keep taking the taps meant for the window now in front. A window and the windows it owns (its
// soft-key bar, its menu) are one family.
void CancelModeOutsideFront(WindowState& wm, Guard& guard, HWND front) {
    const HWND holder = wm.capture;
    if (holder && wm.Find(holder) && RootOwnerOf(wm, holder) != RootOwnerOf(wm, front))
        Deliver(wm, guard, holder, WM_CANCELMODE, 0, 0);
}

void SendActivation(WindowState& wm, Guard& guard, HWND from, HWND to) {
    if (from)
        Deliver(wm, guard, from, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(to.value));
    if (to)
        Deliver(wm, guard, to, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(from.value));
}

} // namespace

namespace user_detail {

// Changes the active and foreground window, telling both windows. Lock held.
void Activate(WindowState& wm, Guard& guard, HWND to) {
    const HWND from = wm.foreground();
    if (from == to)
        return;
    wm.SetForeground(to);
    wm.active = to;
    if (wm.Find(to))
        wm.PlaceTopLevel(to, HWND_TOP);
    SendActivation(wm, guard, from, to);
    CancelModeOutsideFront(wm, guard, to);
}

} // namespace user_detail

namespace user_detail {

void ActivateNextAfter(WindowState& wm, Guard& guard, HWND leaving) {
    if (wm.foreground() != leaving && wm.active != leaving)
        return;
    HWND next;
    for (HWND h : wm.top_levels())
        if (h != leaving)
            if (const Window* w = wm.Find(h); w && w->visible()) {
                next = h;
                break;
            }
    wm.SetForeground(next);
    wm.active = HWND{};
    if (next) {
        wm.active = next;
        SendActivation(wm, guard, leaving, next);
    }
    CancelModeOutsideFront(wm, guard, next);
}

} // namespace user_detail

BOOL SetForegroundWindow(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    const HWND top = wm.TopLevelOf(hwnd);
    if (!top)
        return FALSE;
    Activate(wm, guard, top);
    return TRUE;
}

HWND GetForegroundWindow() {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.Find(wm.foreground()) ? wm.foreground() : HWND{};
}

HWND SetActiveWindow(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    const HWND previous = wm.active;
    const HWND top = wm.TopLevelOf(hwnd);
    if (top)
        Activate(wm, guard, top);
    return previous;
}

HWND GetActiveWindow() {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.Find(wm.active) ? wm.active : HWND{};
}

HWND SetFocus(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    const HWND previous = wm.focus;
    if (hwnd && !wm.Find(hwnd))
        return HWND{};
    if (previous == hwnd)
        return previous;
    wm.focus = hwnd;
    if (previous)
        Deliver(wm, guard, previous, WM_KILLFOCUS, hwnd.value, 0);
    if (hwnd)
        Deliver(wm, guard, hwnd, WM_SETFOCUS, previous.value, 0);
    return previous;
}

HWND GetFocus() {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.Find(wm.focus) ? wm.focus : HWND{};
}

HWND SetCapture(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    const HWND previous = wm.capture;
    wm.capture = wm.Find(hwnd) ? hwnd : HWND{};
    return previous;
}

BOOL ReleaseCapture() {
    WindowLock lock;
    WindowState& wm = *lock;
    wm.capture = HWND{};
    return TRUE;
}

HWND GetCapture() {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.Find(wm.capture) ? wm.capture : HWND{};
}

} // namespace ce
