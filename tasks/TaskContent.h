#pragma once
// The Tasks view's items: one per listed window, less those the exception list hides.

#include "tasks/GridItem.h"
#include "tasks/skin/TaskSkin.h"

#include <vector>

namespace taskwarden {

// `self` is Taskwarden's main window.
// Icons are made compatible with `screen`.
void LoadTaskItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HWND self, ce::HDC screen);

} // namespace taskwarden
