#pragma once
// Window-layer calls and numbers beyond User.h that the task manager and the class library's dialogs
// need: the font messages, the dialog command ids, dialog units and a few more key codes.

#include "platform/kernel/Types.h"
#include "platform/user/User.h"

namespace ce {

inline constexpr UINT WM_SETFONT = 0x0030; // wParam the font, LOWORD(lParam) whether to redraw
inline constexpr UINT WM_GETFONT = 0x0031;

// Dialog command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// The extra information of the message the calling thread last took off its queue: what keybd_event
// was given for a key, 0 for everything else.
LPARAM GetMessageExtraInfo();

// Dialog units. A dialog's base units come from its font: the average width of the letters A-Z and
// a-z and the font's height, in pixels. One horizontal dialog unit is a quarter of the base width,
// one vertical unit an eighth of the base height.
//
// The base units of the system's dialog font ("Tahoma", 8 points at the screen's resolution of 96
// dots per inch, twice that on screens whose shorter side has 480 pixels or more): LOWORD the width,
// HIWORD the height.
LONG GetDialogBaseUnits();
// Converts a rectangle from the dialog's units to pixels with the base units of the dialog's font
// (the font it answers WM_GETFONT with, or the system's dialog font).
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The same conversion for a font, for code that lays out before the dialog exists.
RECT DialogUnitsToPixels(const RECT& units, HFONT font);
// The pixel height (negative: character height) of a font of `points` at the screen's resolution.
LONG FontHeightForPoints(int points);

} // namespace ce
