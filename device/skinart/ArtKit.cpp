#include "device/skinart/ArtKit.h"

#include <cmath>
#include <numbers>

namespace travona::skinart {

RgbaImage Keyed(const Canvas& under, const Canvas& layer) {
    Canvas composed = under;
    composed.Draw(layer, 0, 0);
    RgbaImage image = composed.ToImage();
    image.has_alpha = false;
    const std::uint8_t key[3] = {(kKeyColour >> 16) & 0xFF, (kKeyColour >> 8) & 0xFF, kKeyColour & 0xFF};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.at(x, y);
            p[3] = 255;
            const bool untouched = layer.AlphaAt(x, y) < 0.5f / 255 || (x == 0 && y == 0);
            if (untouched) {
                p[0] = key[0];
                p[1] = key[1];
                p[2] = key[2];
            } else if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) {
                p[1] = key[1] + 1; // a drawn pixel must never read as transparent
            }
        }
    return image;
}

Shape Handset(float x, float y, float size) {
    const Frame f{x, y, size};
    // The grip is an arc about a centre below and right of the picture's middle; earpiece and
    // mouthpiece are fat strokes at its ends, turned towards that centre.
    const Point centre = f(0.7f, 0.7f);
    const float radius = f(0.5f);
    // Earpiece and mouthpiece, their corners rounded by growing the outline.
    const auto pad = [&](std::vector<Point> points) {
        Shape p = Polygon(std::move(points));
        const float round = f(0.05f);
        return Shape{[d = p.distance, round](float px, float py) { return d(px, py) - round; },
                     p.left - round, p.top - round, p.right + round, p.bottom + round};
    };
    Shape shape = pad({f(0.08f, 0.52f), f(0.3f, 0.47f), f(0.36f, 0.68f), f(0.2f, 0.77f)});
    shape = Unite(shape, pad({f(0.52f, 0.08f), f(0.77f, 0.2f), f(0.68f, 0.36f), f(0.47f, 0.3f)}));
    constexpr int kSteps = 8;
    for (int i = 0; i < kSteps; ++i) {
        const float a0 = std::numbers::pi_v<float> * (1.0f + 0.5f * i / kSteps);
        const float a1 = std::numbers::pi_v<float> * (1.0f + 0.5f * (i + 1) / kSteps);
        shape = Unite(shape,
                      Capsule({centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)},
                              {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, f(0.1f)));
    }
    return shape;
}

} // namespace travona::skinart
