#pragma once
// The pop-up menu of a soft-key bar button: a top-level window of class "MNU" standing above the bar,
// one row per item of the button's pop-up, separators as thin lines. It holds the stylus while it is
// open: a tap on an enabled item closes the menu and then sends WM_COMMAND (wParam the item's command,
// lParam 0) to the bar's owner, so a command that opens a dialog finds the menu gone; a tap outside
// the menu closes it and goes no further. Separators and grayed items take a tap and do nothing.
// It takes the keys too: up and down move the highlight over the items that can be chosen (from the
// first one, round from either end), the action key chooses the highlighted one. It closes when its
// owner loses the front without a tap (the window manager cancels the mode of the window holding the
// stylus, WM_CANCELMODE), and the keys go back to the window that had them.
//
// A script or the device asks an open menu for its items with the two requests below, answered on
// the menu's own thread.

#include "platform/kernel/Types.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"

#include <span>

namespace ce {

inline constexpr const char16_t* kPopupMenuClass = u"MNU";

inline constexpr UINT MNM_GETITEMCOUNT = WM_USER + 1;
inline constexpr UINT MNM_GETITEM = WM_USER + 2; // wParam the index, lParam MENUPOPUPITEM*; FALSE past the end

struct MENUPOPUPITEM {
    UINT command = 0;
    UINT flags = 0;       // MF_SEPARATOR, MF_GRAYED
    RECT rect;            // the item's row, in screen coordinates
    LPWSTR pszText = nullptr;
    int cchText = 0;
};

// Opens the menu of `items` for the bar's owner, standing on `anchor` (screen coordinates): its
// bottom-left corner there with PopupAlign::Left, its bottom-right corner with PopupAlign::Right, kept
// on the screen. It closes itself when an item or the outside is tapped, or when destroyed by its
// bar; null when it cannot be made or has no items.
enum class PopupAlign { Left, Right };
HWND OpenPopupMenu(HWND owner, std::span<const PopupItemTemplate> items, POINT anchor, PopupAlign align);

// The open pop-up menu of the device's screen, or null.
HWND FindOpenPopupMenu();

} // namespace ce
