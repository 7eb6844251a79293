#pragma once
// Swipedeck: finger scrolling for the phone's scrollable controls and strokes on the menu bar, in
// every program. A background service with one hidden window and no user interface.

#include "platform/kernel/Types.h"

#include <string>

namespace swipedeck {

int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace swipedeck
