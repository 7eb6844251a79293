/*
 * Turns a screen size into a layout, and a layout into scaled window places. CurrentScreen reads
 * the size at each call, while the scale comes from its caller.
 */
#include "tasks/skin/TaskScreen.h"

#include "platform/user/User.h"

namespace taskwarden {

namespace {
constexpr int kStripPortrait = 13;
constexpr int kStripLandscape = 12;
} // namespace

int ScaleFactorFor(int height) { return height == 480 || height == 640 ? 2 : 1; }

// Only these exact sizes are told apart; any other, such as 480x800, counts as Portrait.
ScreenLayout ClassifyScreen(int width, int height) {
    if ((width == 320 && height == 240) || (width == 640 && height == 480))
        return ScreenLayout::Landscape;
    if ((width == 240 && height == 240) || (width == 480 && height == 480))
        return ScreenLayout::SmallSquare;
    if ((width == 320 && height == 320) || (width == 640 && height == 640))
        return ScreenLayout::LargeSquare;
    return ScreenLayout::Portrait;
}

// Landscape at scale 2 gives a window from (0, 52) to (640, 480) and a band of 52; the strip
// number is not scaled.
LayoutGeometry GeometryOf(ScreenLayout layout, int scale) {
    auto scaled = [scale](int l, int t, int r, int b) { return ce::RECT{l * scale, t * scale, r * scale, b * scale}; };
    switch (layout) {
    case ScreenLayout::Landscape:
        return {scaled(0, 26, 320, 240), 26 * scale, kStripLandscape};
    case ScreenLayout::SmallSquare:
        return {scaled(0, 26, 240, 240), 26 * scale, kStripLandscape};
    case ScreenLayout::LargeSquare:
        return {scaled(0, 35, 320, 320), 35 * scale, kStripPortrait};
    case ScreenLayout::Portrait:
        break;
    }
    return {scaled(0, 26, 240, 320), 26 * scale, kStripPortrait};
}

ScreenState CurrentScreen(int scale) {
    ScreenState state;
    state.width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    state.height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
    // Kept as given: turning 480x800 to 800x480 would change ScaleFactorFor's answer from 1 to 2.
    state.scale = scale;
    state.layout = ClassifyScreen(state.width, state.height);
    return state;
}

} // namespace taskwarden
