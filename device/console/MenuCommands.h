#pragma once
// The console's pop-up menus, as a finger picks from them:
//   menu TEXT   taps the item of the open pop-up menu (a soft-key button's) whose text is TEXT; the
//               words after `menu` are joined by single blanks, so quotes are optional
// No open menu, no item of that text, or a grayed item: a clear error and no tap.

#include "device/console/Console.h"

#include <optional>
#include <string>
#include <vector>

namespace travona {

// One item of the open pop-up menu, in screen coordinates.
struct OpenMenuItem {
    std::string text;
    ce::UINT flags = 0;
    ce::RECT rect;
};
// The items of the open pop-up menu, top to bottom; nothing when no menu is open.
std::optional<std::vector<OpenMenuItem>> OpenMenuItems();

void RegisterMenuCommands(Console& console);

} // namespace travona
