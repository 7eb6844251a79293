#pragma once
// What a tap and a tap-and-hold on a list view do once Swipedeck has taken the touch-down from it: the
// click the list would have made itself, told to its parent, and the selection under the finger.

#include "platform/kernel/Types.h"

namespace swipedeck {

// A tap at a client point: select the item, tell the parent of the click, toggle a check box when the
// tap hit one, tell the parent the item was activated, and focus the list.
void ClickListItem(ce::HWND list, ce::POINT clientPoint);
// A completed tap-and-hold at a client point: the item there becomes the selection.
void SelectHeldItem(ce::HWND list, ce::POINT clientPoint);

} // namespace swipedeck
