#pragma once
// The numbers behind a stroke: how far a finger moved, which scroll code that gives, and how many line
// scrolls a flick is worth.

#include "fingerscroll/SwipedeckNames.h"
#include "platform/kernel/Types.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace swipedeck {

// Scroll codes for the line scrolls Swipedeck sends (the first parameter of the scroll messages).
inline constexpr ce::WPARAM kLineUpOrLeft = 0;
inline constexpr ce::WPARAM kLineDownOrRight = 1;

// Movement within this distance of the anchor on both axes, at release, is a tap.
inline constexpr double kTapDistance = 32.0;
// A move this long after the previous one starts the stroke over from where the finger is.
inline constexpr ce::DWORD kPauseMs = 1000;
// For this long after touch-down, movement is measured from the touch-down point.
inline constexpr ce::DWORD kAnchorHoldMs = 500;

struct SpeedFactors {
    double horizontal = 64.0;
    double vertical = 256.0;
};

constexpr SpeedFactors SpeedFactorsForLevel(int level) {
    switch (level) {
    case 0: return {8.0, 32.0};
    case 1: return {16.0, 64.0};
    case 2: return {32.0, 128.0};
    default: return {64.0, 256.0};
    }
}

enum class Axis { Vertical, Horizontal };

// Vertical only when it moved strictly further up or down than sideways: ties are horizontal.
constexpr Axis AxisOf(double dx, double dy) {
    return std::fabs(dx) < std::fabs(dy) ? Axis::Vertical : Axis::Horizontal;
}

constexpr bool IsTap(double dx, double dy) {
    return std::fabs(dx) < kTapDistance && std::fabs(dy) < kTapDistance;
}

// With the content following the finger, a finger moving down (or right) scrolls up (or left).
constexpr ce::WPARAM ScrollCode(bool movedDownOrRight, Inversion inversion) {
    const bool lineUp = movedDownOrRight == (inversion == Inversion::ContentFollowsFinger);
    return lineUp ? kLineUpOrLeft : kLineDownOrRight;
}

// The number of line scrolls a flick gives: the distance times the axis's factor over the stroke's
// time. A stroke within one tick has no speed to speak of, and a budget saturates rather than wraps.
inline std::uint32_t FlingBudget(double distance, double factor, ce::DWORD elapsedMs) {
    if (elapsedMs == 0)
        return 0;
    const double steps = std::fabs(distance) * factor / static_cast<double>(elapsedMs);
    if (!(steps < static_cast<double>(std::numeric_limits<std::uint32_t>::max())))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(steps);
}

// Tick counts wrap, so their differences are taken modulo 2^32.
constexpr ce::DWORD TicksBetween(ce::DWORD earlier, ce::DWORD later) { return later - earlier; }

} // namespace swipedeck
