#pragma once
// The soft-key menu bar: SHCreateMenuBar makes, for a window, a top-level window of class
// "menu_worker" along the bottom of the screen, owned by that window and holding a "ToolbarWindow32"
// whose buttons are the menu resource's top-level items, left to right. Tapping a button sends its
// command (WM_COMMAND, wParam = command id, lParam 0) to the owner. The phone's two soft keys press
// the left and the right button as taps do: the shell, which holds VK_F1 and VK_F2, hands them to the
// foreground window's menu bar as WM_KEYDOWN / WM_KEYUP, and the menu bar presses on the key going up.
// The toolbar messages below may be sent to either window of the bar.
//
// A button whose menu item has a pop-up (TBSTYLE_DROPDOWN) opens the pop-up menu above the bar when
// tapped or pressed by its soft key (platform/shell/MenuPopup.h): a tap on an item closes the menu
// and sends the item's command to the owner; a tap anywhere else, or the soft key again, closes it.

#include "platform/kernel/Types.h"
#include "platform/user/User.h"

#include <cstdint>

namespace ce {

inline constexpr const char16_t* kToolbarClass = u"ToolbarWindow32";

inline constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
inline constexpr DWORD SHCMBF_HIDDEN = 0x0002;
inline constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;
inline constexpr DWORD SHCMBF_COLORBK = 0x0008;
inline constexpr DWORD SHCMBF_HMENU = 0x0010;

struct SHMENUBARINFO {
    DWORD cbSize = sizeof(SHMENUBARINFO);
    HWND hwndParent;
    DWORD dwFlags = 0;
    UINT nToolBarId = 0;  // the menu resource
    HINSTANCE hInstRes;   // the module holding it; null for the calling process
    int nBmpId = 0;
    int cBmpImages = 0;
    HWND hwndMB;          // out: the menu bar
    COLORREF clrBk = 0;
};
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// The same bar for a menu the caller holds rather than one of a module's resources: how the class
// library gives a window a bar of its own making (a property sheet's "OK"). The menu's texts and
// pop-ups must outlive the bar (constant data does). Null when the owner is not a window.
struct MenuTemplate;
HWND CreateMenuBarFromTemplate(HWND owner, const MenuTemplate& menu, DWORD flags = 0);

// Toolbar requests.
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;   // wParam the index, lParam TBBUTTON*; FALSE past the end
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29; // wParam the index, lParam RECT* in the toolbar's client
inline constexpr UINT TB_GETBUTTONINFO = WM_USER + 63;
inline constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;

inline constexpr DWORD TBIF_IMAGE = 0x00000001;
inline constexpr DWORD TBIF_TEXT = 0x00000002;
inline constexpr DWORD TBIF_STATE = 0x00000004;
inline constexpr DWORD TBIF_STYLE = 0x00000008;
inline constexpr DWORD TBIF_LPARAM = 0x00000010;
inline constexpr DWORD TBIF_COMMAND = 0x00000020;
inline constexpr DWORD TBIF_SIZE = 0x00000040;
inline constexpr DWORD TBIF_BYINDEX = 0x80000000; // wParam is the button's index, not its command

inline constexpr BYTE TBSTATE_ENABLED = 0x04;
// A button that opens a pop-up menu above the bar when pressed.
inline constexpr BYTE TBSTYLE_DROPDOWN = 0x08;

struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    std::uintptr_t dwData = 0;
    std::intptr_t iString = 0;
};

// TB_GETBUTTONINFO / TB_SETBUTTONINFO: wParam the command id, lParam a TBBUTTONINFO*. Both answer
// the button's index, or -1 when no button has that command.
struct TBBUTTONINFO {
    UINT cbSize = sizeof(TBBUTTONINFO);
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;
    DWORD lParam = 0;
    LPWSTR pszText = nullptr;
    int cchText = 0;
};

// The height of the menu bar on a screen of this size: 26 pixels, twice that on screens whose shorter
// side has 480 pixels or more.
int MenuBarHeight(int screenWidth, int screenHeight);

} // namespace ce
