#pragma once
// `scroll WINDOW`: a window's vertical and horizontal scroll position and range, as
// "v POS MIN MAX h POS MIN MAX". WINDOW as `send` takes it (device/console/WindowSelector.h). A bar
// the window does not have shows "0 0 0"; a window with neither is refused.

#include "device/console/Console.h"

namespace travona {

void RegisterScrollCommands(Console& console);

} // namespace travona
