/*
 * Picks a height by the current layout, negated and scaled: 16 at scale 2 gives -32.
 */
#include "lock/FontHeights.h"

#include "support/ScreenLayout.h"

namespace lockveil {

int LayoutFontHeight(int largeSquare, int other, int scale) {
    const bool large = support::CurrentLayout() == support::ScreenLayout::LargeSquare;
    return -(large ? largeSquare : other) * scale;
}

} // namespace lockveil
