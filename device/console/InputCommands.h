#pragma once
// The console's stylus and keys, as a person's finger and the phone's buttons give them:
//   tap X Y, down X Y, move X Y, up X Y   the stylus, in screen pixels inside the screen
//   key VK                                presses and releases a hardware key
//   text TEXT                             types TEXT into the focused window

#include "device/console/Console.h"

namespace travona {

void RegisterInputCommands(Console& console);

} // namespace travona
