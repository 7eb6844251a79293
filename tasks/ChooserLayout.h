#pragma once
// Where the item chooser puts its controls, in client coordinates of the dialog, by the screen's
// layout: the label and the type combo box on one line under the title bar, and the list or the
// folder tree (they share one place) down to the soft-key band.

#include "tasks/skin/TaskScreen.h"

namespace taskwarden {

struct ChooserLayout {
    ce::RECT dialog; // screen coordinates: the main window's place
    ce::RECT label;
    ce::RECT combo;  // with its drop-down
    ce::RECT content;
};

ChooserLayout ComputeChooserLayout(ScreenLayout layout, int scale);

} // namespace taskwarden
