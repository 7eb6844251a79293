#pragma once
// The procedure of subclassed menu bars: a stroke up starts Taskwarden, right starts the task flipper,
// left brings the previous application forward. One action per stroke; every message is passed on.

#include "platform/kernel/Types.h"

namespace swipedeck {

class Engine;

// Strokes must pass this many pixels to count.
inline constexpr int kStrokeThreshold = 8;

ce::LRESULT MenuBarSubclassProc(Engine& engine, ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                                ce::LPARAM lParam);

} // namespace swipedeck
