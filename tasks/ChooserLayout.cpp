/*
 * Computes the chooser's rectangles by adding scaled offsets to the main window's geometry.
 */
#include "tasks/ChooserLayout.h"

namespace taskwarden {

namespace {
constexpr int kContentGap = 20;
constexpr int kLargeSquareContentGap = 26; // the larger skin font needs a taller combo box
} // namespace

ChooserLayout ComputeChooserLayout(ScreenLayout layout, int scale) {
    const LayoutGeometry geometry = GeometryOf(layout, scale);
    const ce::RECT& d = geometry.window;
    // At scale 1 the content starts at 32 + 20 = 52, or at 58 on a large square screen.
    const int c = (layout == ScreenLayout::LargeSquare ? kLargeSquareContentGap : kContentGap) * scale;
    auto s = [scale](int units) { return units * scale; };
    ChooserLayout result;
    result.dialog = d;
    result.label = {d.left + s(2), s(33), d.left + s(122), s(49)};
    result.combo = {d.left + s(120), s(30), d.right - s(1), s(150)};
    // The bottom leaves out two bands of topBand height and one more unit.
    result.content = {d.left + s(1), s(32) + c, d.right - s(1), d.bottom - 2 * geometry.topBand - s(1)};
    return result;
}

} // namespace taskwarden
