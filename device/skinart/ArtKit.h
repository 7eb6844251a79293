#pragma once
// Pieces that the lock screen art and the weather icons share: the faces, the key colour of pictures
// drawn with a transparent colour, and the little glyph shapes.

#include "device/skinart/Canvas.h"
#include "device/skinart/TextPainter.h"

namespace travona::skinart {

struct Faces {
    TextPainter digits{FontPath("DejaVuSans.ttf")};
    TextPainter label{FontPath("DejaVuSansCondensed.ttf")};
    TextPainter bold{FontPath("DejaVuSansCondensed-Bold.ttf")};
};

// Pictures drawn with a transparent colour take it from their top-left pixel.
inline constexpr unsigned kKeyColour = 0xFF00FF;

// Lays `layer` over `under` (same size) and turns every pixel that the layer leaves untouched into the
// key colour, so that only the layer's own pixels reach the screen; edge pixels keep the blend with
// what lies under them on the screen.
RgbaImage Keyed(const Canvas& under, const Canvas& layer);

// A telephone handset filling the unit square mapped to (x, y, size).
Shape Handset(float x, float y, float size);

// Maps a unit square onto pixels.
struct Frame {
    float x = 0, y = 0, size = 1;
    Point operator()(float u, float v) const { return {x + u * size, y + v * size}; }
    float operator()(float u) const { return u * size; }
};

} // namespace travona::skinart
