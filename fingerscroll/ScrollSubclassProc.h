#pragma once
// The procedure of subclassed scrollable controls: a drag scrolls line by line, a flick flings, a tap
// on a list view clicks its item and a tap-and-hold selects it. Runs on the control's own thread.

#include "platform/kernel/Types.h"

namespace swipedeck {

class Engine;

ce::LRESULT ScrollSubclassProc(Engine& engine, ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                               ce::LPARAM lParam);

} // namespace swipedeck
