#pragma once
// The Home view's items: Taskwarden itself first (a tap shows the Tasks view), then the user's home
// applications; a fresh phone gets the seven defaults, which are written back.

#include "tasks/GridItem.h"
#include "tasks/skin/TaskSkin.h"

#include <vector>

namespace taskwarden {

// Icons are made compatible with `screen`.
void LoadHomeItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HDC screen);

} // namespace taskwarden
