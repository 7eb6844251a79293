#pragma once
// A fling: the burst of line scrolls that a flick leaves behind, sent back to back from a thread of
// its own until the budget is spent, the range ends, or a touch-down stops it.

#include "fingerscroll/ScrollArithmetic.h"

#include <cstdint>
#include <memory>

namespace swipedeck {

class Engine;

struct FlingOrder {
    ce::HWND target;
    Axis axis = Axis::Vertical;
    bool movedDownOrRight = false;
    std::uint32_t budget = 0;
};

// Starts the fling's thread; a fling with no budget starts none.
void StartFling(const std::shared_ptr<Engine>& engine, const FlingOrder& order);

} // namespace swipedeck
