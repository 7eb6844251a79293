#pragma once
// The point a pointer message carries in its second parameter. The halves are read as signed, so a
// finger dragged past the left or top edge of a window that holds the capture gives a small negative
// coordinate rather than one near 65535, which would scroll the wrong way and fling without end.

#include "platform/kernel/Types.h"

#include <cstdint>

namespace swipedeck {

inline ce::POINT MessagePoint(ce::LPARAM lParam) {
    const auto bits = static_cast<std::uint32_t>(lParam);
    return ce::POINT{static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>(bits >> 16)};
}

} // namespace swipedeck
