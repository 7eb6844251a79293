#pragma once
// The drawing steps that every part of the lock screen shares: a picture blitted into an element's
// box, a picture stretched into it with a transparent colour, and text in a box.

#include "platform/kernel/Types.h"

#include <string_view>

namespace support {
class SkinImage;
}

namespace lockveil {

// Blits the picture at the box's top-left corner, right - left wide and bottom - top high. Nothing
// without a picture.
void DrawPicture(ce::HDC dc, support::SkinImage* picture, const ce::RECT& box);
// Stretches the whole picture into (left, top, right - left, bottom - top), leaving out the pixels
// of the colour of its top-left pixel. Nothing without a picture.
void DrawKeyed(ce::HDC dc, support::SkinImage* picture, const ce::RECT& box);
// The colour of the picture's top-left pixel.
ce::COLORREF TopLeftColour(const support::SkinImage& picture);
// Text in the box, its right and bottom edges outside, with a transparent background, in the font
// selected into `dc`.
void DrawBoxText(ce::HDC dc, std::u16string_view text, const ce::RECT& box, ce::UINT format,
                 ce::COLORREF colour);

} // namespace lockveil
