#pragma once
// The scroll bars of a window: a range, a page and a position per bar, kept by the window manager
// with the window, so any thread of any process can read them while the window's own thread changes
// them. A control that scrolls sets them whenever its content or position changes; a window has a
// bar once it has the bar's style (WS_VSCROLL, WS_HSCROLL) or has been given scroll information for it.

#include "platform/kernel/Types.h"

namespace ce {

// Bars.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2; // not kept: the platform has no scroll bar control
inline constexpr int SB_BOTH = 3;

// WM_VSCROLL / WM_HSCROLL request codes, in the low word of wParam.
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4; // the position in the high word of wParam
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// SCROLLINFO masks.
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// A bar's state. The position runs from nMin to nMax - nPage + 1 (the last full page; nMax itself
// when nPage is 0); SetScrollInfo keeps it there.
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// FALSE when the window does not exist or has no such bar. SetScrollInfo returns the new position.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
// 0 when the window has no such bar (GetLastError tells).
int GetScrollPos(HWND hwnd, int bar);
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw); // the previous position
BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);

} // namespace ce
