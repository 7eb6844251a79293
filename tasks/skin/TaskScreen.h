#pragma once
// Taskwarden's own classification of the screen: four layouts, each with the main window's place,
// the band left free for the taskbar above it (and for the soft-key bar below it) and the background
// strip the grid views draw across their top. Every length of the program is in units multiplied by
// the scale factor.

#include "platform/kernel/Types.h"

namespace taskwarden {

enum class ScreenLayout { Portrait, Landscape, SmallSquare, LargeSquare };

// 2 when the screen is 480 or 640 pixels high, else 1. A 480x800 screen stays at 1.
int ScaleFactorFor(int height);
ScreenLayout ClassifyScreen(int width, int height);

struct LayoutGeometry {
    ce::RECT window; // screen coordinates, scaled
    int topBand = 0; // scaled
    int stripImage = 0;
};
LayoutGeometry GeometryOf(ScreenLayout layout, int scale);

// The screen as the system metrics give it now, so it follows rotation.
struct ScreenState {
    int width = 0;
    int height = 0;
    int scale = 1;
    ScreenLayout layout = ScreenLayout::Portrait;
};
ScreenState CurrentScreen(int scale);

} // namespace taskwarden
