/*
 * Keeps each window's scroll range, page and position, and answers queries about them. The getters
 * and setters pass through one lookup under the window lock, which checks the window and the bar
 * and sets the error. Changes go through SetScrollInfo, which brings the position back into range,
 * and the older position and range calls are built on it and on GetScrollInfo.
 */
#include "platform/user/ScrollBars.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace ce {

namespace {

// The window's bar, or null (with the error set) when there is no such window or bar. Lock held.
ScrollBarState* BarOf(WindowState& wm, HWND hwnd, int bar, bool giving) {
    // The returned pointer is good only while the caller holds the lock.
    Window* w = wm.Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The bar is used as an index below, so only 0 and 1 may pass; SB_CTL and SB_BOTH are refused.
    if (bar != SB_HORZ && bar != SB_VERT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ScrollBarState& state = w->scroll_bars[static_cast<std::size_t>(bar)];
    const DWORD style = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // A setter passes giving as true and so may create a bar the window's style does not ask for.
    if (!giving && !state.given && !(w->style & style)) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return nullptr;
    }
    return &state;
}

int LastPosition(const ScrollBarState& bar) {
    // With a range of 0 to 99 and a page of 10 the last position is 90; with no page it is 99.
    const int last = bar.page == 0 ? bar.max : bar.max - static_cast<int>(bar.page) + 1;
    // A page kept from a longer range can exceed a new one: range 0 to 4 with page 10 gives -5,
    // raised to 0. This also keeps the bounds in order, which std::clamp requires.
    return std::max(bar.min, last);
}

void KeepPositionInRange(ScrollBarState& bar) { bar.pos = std::clamp(bar.pos, bar.min, LastPosition(bar)); }

} // namespace

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowLock lock;
    const ScrollBarState* state = BarOf(*lock, hwnd, bar, false);
    if (!state)
        return FALSE;
    // Only the fields named in the mask are written; the others keep the caller's values.
    if (info->fMask & SIF_RANGE) {
        info->nMin = state->min;
        info->nMax = state->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state->page;
    if (info->fMask & SIF_POS)
        info->nPos = state->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state->track;
    return TRUE;
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowLock lock;
    ScrollBarState* state = BarOf(*lock, hwnd, bar, true);
    if (!state)
        return 0;
    state->given = true;
    // The order matters: the page is limited by the new range, and the position by both. An
    // inverted range collapses to its minimum, and 0 to 99 allows a page of at most 100.
    if (info->fMask & SIF_RANGE) {
        state->min = info->nMin;
        state->max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        state->page = std::min<UINT>(info->nPage, static_cast<UINT>(state->max - state->min + 1));
    if (info->fMask & SIF_POS)
        state->pos = info->nPos;
    KeepPositionInRange(*state);
    // Any successful call resets the tracking position, even when the mask leaves out SIF_POS.
    state->track = state->pos;
    return state->pos;
}

int GetScrollPos(HWND hwnd, int bar) {
    WindowLock lock;
    const ScrollBarState* state = BarOf(*lock, hwnd, bar, false);
    return state ? state->pos : 0;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    // Read before the change. For a bar the window does not have yet this is 0, and the call below
    // then creates the bar.
    const int previous = GetScrollPos(hwnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!minimum || !maximum || !GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    *minimum = info.nMin;
    *maximum = info.nMax;
    return TRUE;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minimum;
    info.nMax = maximum;
    {
        WindowLock lock;
        // SetScrollInfo returns a position, where 0 may be a success or a failure, so the window
        // is checked separately.
        if (!lock->Find(hwnd))
            return FALSE;
    }
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

} // namespace ce
