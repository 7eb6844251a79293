#pragma once
// One finger, so one set of gesture variables shared by every subclassed window. The engine guards it
// with a lock held only while the variables are read or written, never while a message is sent.

#include "platform/kernel/Types.h"

namespace swipedeck {

struct GestureState {
    // Scroll strokes: screen positions and tick counts.
    ce::POINT anchor{};
    ce::DWORD touchDownTime = 0;
    ce::DWORD lastMoveTime = 0;
    bool tapCandidate = false;

    // Menu-bar strokes: client coordinates; one action per stroke.
    ce::POINT menuTouchDown{};
    bool menuFired = false;
};

} // namespace swipedeck
