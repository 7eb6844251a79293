#pragma once
// Font heights of the lock screen's texts, which the skin gives per screen class: one height for the
// LargeSquare layout and one for every other, both in character height (the platform's negative font
// height) and multiplied by the scale factor.

namespace lockveil {

int LayoutFontHeight(int largeSquare, int other, int scale);

} // namespace lockveil
