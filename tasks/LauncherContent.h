#pragma once
// The Programs and Settings views' items: the Start menu's Programs folder one level deep (its
// sub-folders open File Explorer), and every Control Panel applet in the order the libraries give
// them.

#include "tasks/GridItem.h"
#include "tasks/skin/TaskSkin.h"

#include <vector>

namespace taskwarden {

// Icons are made compatible with `screen`.
void LoadProgramItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HDC screen);
// `parent` is handed to the applets as their window.
void LoadControlPanelItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HWND parent, ce::HDC screen);

} // namespace taskwarden
