#pragma once
// Copying pixels from one canvas to another: the work behind BitBlt, StretchBlt, TransparentImage and
// icon drawing.

#include "platform/gdi/Canvas.h"
#include "platform/kernel/Types.h"

#include <optional>

namespace ce {

// The platform's rules for blits between 1-bit and 24-bit pictures. A 0 bit of a 1-bit source becomes
// `mono_zero` on a 24-bit destination and a 1 bit `mono_one` (the destination DC's text and background
// colours); a 24-bit source pixel equal to `source_background` (the source DC's background colour)
// becomes a 1 bit on a 1-bit destination and every other pixel a 0 bit.
struct ColourRules {
    COLORREF mono_zero = 0x000000;
    COLORREF mono_one = 0xFFFFFF;
    COLORREF source_background = 0xFFFFFF;
};

struct BlitParams {
    // Destination and source rectangles in logical coordinates. A width or height of opposite signs
    // in the two mirrors the picture; different sizes stretch it (nearest pixel).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int src_x = 0;
    int src_y = 0;
    int src_width = 0;
    int src_height = 0;
    BYTE rop = 0xCC;
    COLORREF pattern = 0; // the destination DC's brush colour
    ColourRules rules;
    // Source pixels of this colour leave the destination as it is.
    std::optional<COLORREF> transparent;
};

// Source pixels outside the source picture leave the destination as it is. `source` may be null for
// raster operations that do not read it.
void Blit(Canvas& destination, const Canvas* source, const BlitParams& params);

} // namespace ce
