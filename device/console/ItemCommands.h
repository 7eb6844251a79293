#pragma once
// The console's view of a control's items, so a script can tap an entry without guessing pixels:
//   items WINDOW   one line per item, `N "TEXT" L,T,R,B`: N from 0, the text quoted as `windows`
//                  quotes titles, the item's rectangle in screen coordinates
// WINDOW as for `send`. Each window class that has items has one lister in the table of
// ItemCommands.cpp; a window of another class is refused.

#include "device/console/Console.h"
#include "platform/kernel/Types.h"

#include <string>
#include <vector>

namespace travona {

struct ListedItem {
    std::u16string text;
    ce::RECT rect; // screen coordinates
};

// The items of one window of the lister's class, in the order a script numbers them. Called on the
// console's host thread; it asks the window with messages as a program would.
using ItemLister = std::vector<ListedItem> (*)(ce::HWND window);

void RegisterItemCommands(Console& console);

} // namespace travona
