#pragma once
// The title bar that skinned dialogs and settings pages draw across their top: a grey line under it,
// the option pack's bar picture (wide or narrow by the screen's layout) with the window's icon at the
// left and another picture at the right, blended onto the bar before the bar is drawn.

#include "tasks/skin/TaskSkin.h"

#include "platform/gdi/Gdi.h"

namespace taskwarden {

struct TitleBarLook {
    int icon_id = 0;        // option pack pictures
    int right_image_id = 0;
    int icon_y = 0;         // skin units
    int right_margin = 0;   // skin units, between the right picture and the window's edge
    int lowered_by = 0;     // pixels the whole bar, its line included, sits lower
};

// Draws nothing but the line when a picture is missing from the pack.
void DrawTitleBar(const TaskSkin& skin, ce::HDC dc, const ce::RECT& client, const TitleBarLook& look);

} // namespace taskwarden
