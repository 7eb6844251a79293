/*
 * Draws antialiased art in floating point and converts it to 8-bit images. A Shape is a signed
 * distance, negative inside, with a bounding box, and a Paint gives the colour at a point; Fill
 * turns distance into coverage and hands it to Blend. Canvas pixels are stored premultiplied by
 * alpha, while every Color passed in or read back is not. Draw and Shadow lay one canvas on
 * another, and ToImage divides the alpha out again through At.
 */
#include "device/skinart/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace travona::skinart {

// `t` is not clamped here; values outside 0 to 1 extrapolate, so callers limit it.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Paint Solid(Color c) {
    return [c](float, float) { return c; };
}

// Rows before y0 get c0 and rows beyond y1 get c1. From 10 to 30, row 15 is a quarter of the way.
// The two positions must differ, since their distance is the divisor.
Paint VerticalGradient(float y0, Color c0, float y1, Color c1) {
    return [=](float, float y) { return Mix(c0, c1, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// Fill visits only pixels within the box, so it must enclose the whole shape; one pixel is added
// on each side.
Shape Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r - 1, cy - r - 1,
            cx + r + 1, cy + r + 1};
}

Shape RoundRect(float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Half the size of an inner box that, grown by the radius, gives the outline. For 20 by 10
    // with radius 3 these are 7 and 2: the middle of the right edge gives 3 - 3 = 0, and the
    // centre gives -2 - 3 = -5. The radius should not exceed half the shorter side.
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    return {[=](float x, float y) {
                const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
                return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                       radius;
            },
            left - 1, top - 1, right + 1, bottom + 1};
}

Shape Capsule(Point a, Point b, float radius) {
    return {[=](float x, float y) {
                const float px = x - a.x, py = y - a.y, dx = b.x - a.x, dy = b.y - a.y;
                const float len2 = dx * dx + dy * dy;
                // `t` is the nearest place on the segment, held between its ends to make the caps
                // round. When both ends coincide it stays 0 and the shape is a circle.
                const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
                return std::hypot(px - dx * t, py - dy * t) - radius;
            },
            std::min(a.x, b.x) - radius - 1, std::min(a.y, b.y) - radius - 1, std::max(a.x, b.x) + radius + 1,
            std::max(a.y, b.y) + radius + 1};
}

Shape Polygon(std::vector<Point> points) {
    Shape shape;
    // The box starts inside out, so the first point sets all four sides.
    shape.left = shape.top = std::numeric_limits<float>::max();
    shape.right = shape.bottom = std::numeric_limits<float>::lowest();
    for (const Point& p : points) {
        shape.left = std::min(shape.left, p.x - 1);
        shape.top = std::min(shape.top, p.y - 1);
        shape.right = std::max(shape.right, p.x + 1);
        shape.bottom = std::max(shape.bottom, p.y + 1);
    }
    // The points are moved into the closure, so the box has to be computed before this.
    shape.distance = [points = std::move(points)](float x, float y) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        // `j` trails `i` by one and starts at the last point, which closes the outline.
        // Neighbouring points must differ, because the squared edge length is a divisor.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point a = points[j], b = points[i];
            const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            // Even-odd rule: each edge crossed by a ray to the right flips `inside`. The first
            // test also rules out level edges, so `ey` is not zero in the division.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey)
                inside = !inside;
        }
        return inside ? -best : best;
    };
    return shape;
}

// The band is centred on the outline: a width of 4 reaches 2 inwards and 2 outwards.
Shape Ring(const Shape& shape, float width) {
    return {[d = shape.distance, width](float x, float y) { return std::abs(d(x, y)) - width / 2; },
            shape.left - width, shape.top - width, shape.right + width, shape.bottom + width};
}

Shape Unite(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) { return std::min(da(x, y), db(x, y)); },
            std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Cutting away cannot enlarge `a`, so its box still serves.
Shape Subtract(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), -db(x, y)); },
            a.left, a.top, a.right, a.bottom};
}

// Boxes lying well apart give a left beyond the right, and Fill's loops then do nothing.
Shape Intersect(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), db(x, y)); },
            std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Canvas::Canvas(int width, int height, Color fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height * 4) {
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = fill.r * fill.a;
        m_pixels[i + 1] = fill.g * fill.a;
        m_pixels[i + 2] = fill.b * fill.a;
        m_pixels[i + 3] = fill.a;
    }
}

// Positions off the canvas are ignored, so callers need not clip. White at coverage 0.5 over
// opaque black leaves 0.5 in each colour and an alpha of 1.
void Canvas::Blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0)
        return;
    float* p = &m_pixels[Index(x, y)];
    p[0] = color.r * a + p[0] * (1 - a);
    p[1] = color.g * a + p[1] * (1 - a);
    p[2] = color.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.left - softness)));
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.top - softness)));
    const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(shape.right + softness)));
    const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(shape.bottom + softness)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Distances are taken at the pixel's centre. With softness 1, a centre on the outline
            // gets coverage 0.5, and half a pixel in or out gives 1 or 0. Softness must be above
            // zero.
            const float cx = x + 0.5f, cy = y + 0.5f;
            const float d = shape.distance(cx, cy);
            const float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            if (coverage > 0)
                Blend(x, y, paint(cx, cy), coverage);
        }
    }
}

void Canvas::Draw(const Canvas& layer, int x, int y, float opacity) {
    for (int ly = 0; ly < layer.m_height; ++ly) {
        for (int lx = 0; lx < layer.m_width; ++lx) {
            const int tx = x + lx, ty = y + ly;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            const float* s = &layer.m_pixels[layer.Index(lx, ly)];
            float* d = &m_pixels[Index(tx, ty)];
            // The layer's colours already contain its alpha, so they are scaled by opacity alone;
            // multiplying by `a` would apply the alpha twice.
            const float a = s[3] * opacity;
            for (int c = 0; c < 3; ++c)
                d[c] = s[c] * opacity + d[c] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

// Blurs only the layer's alpha and colours it with `tint`. Call it before drawing the layer
// itself, or the shadow lies on top.
void Canvas::Shadow(const Canvas& layer, int x, int y, int radius, Color tint) {
    // A border of `radius` on each side gives the blur room: a layer 10 wide with radius 4 works
    // in 18 columns, its first at column 4.
    const int w = layer.m_width + 2 * radius, h = layer.m_height + 2 * radius;
    std::vector<float> alpha(static_cast<std::size_t>(w) * h, 0.0f), next(alpha.size());
    for (int ly = 0; ly < layer.m_height; ++ly)
        for (int lx = 0; lx < layer.m_width; ++lx)
            alpha[static_cast<std::size_t>(ly + radius) * w + lx + radius] = layer.AlphaAt(lx, ly);
    // Three box passes each way come close to a Gaussian.
    const int box = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        // Rows are blurred from `alpha` into `next`, then columns back into `alpha`, so each pass
        // starts from the last one's result.
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                float sum = 0;
                for (int k = -box; k <= box; ++k)
                    sum += alpha[static_cast<std::size_t>(row) * w + std::clamp(col + k, 0, w - 1)];
                next[static_cast<std::size_t>(row) * w + col] = sum / (2 * box + 1);
            }
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                float sum = 0;
                for (int k = -box; k <= box; ++k)
                    sum += next[static_cast<std::size_t>(std::clamp(row + k, 0, h - 1)) * w + col];
                alpha[static_cast<std::size_t>(row) * w + col] = sum / (2 * box + 1);
            }
    }
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            Blend(x + col - radius, y + row - radius, tint, alpha[static_cast<std::size_t>(row) * w + col]);
}

Canvas Canvas::Crop(int x, int y, int width, int height) const {
    Canvas out(width, height);
    for (int cy = 0; cy < height; ++cy)
        for (int cx = 0; cx < width; ++cx) {
            // Parts outside the canvas repeat its nearest edge pixel: 4 columns from 8 on a canvas
            // 10 wide read 8, 9, 9, 9.
            const int sx = std::clamp(x + cx, 0, m_width - 1), sy = std::clamp(y + cy, 0, m_height - 1);
            for (int c = 0; c < 4; ++c)
                out.m_pixels[out.Index(cx, cy) + c] = m_pixels[Index(sx, sy) + c];
        }
    return out;
}

// Does no bounds check, so the position must lie on the canvas. Fully transparent pixels return
// early to avoid dividing by zero.
Color Canvas::At(int x, int y) const {
    const float* p = &m_pixels[Index(x, y)];
    if (p[3] <= 0)
        return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

RgbaImage Canvas::ToImage() const {
    RgbaImage image;
    image.width = m_width;
    image.height = m_height;
    image.pixels.resize(static_cast<std::size_t>(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const Color c = At(x, y);
            std::uint8_t* out = image.at(x, y);
            const auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[0] = byte(c.r);
            out[1] = byte(c.g);
            out[2] = byte(c.b);
            out[3] = byte(c.a);
            // Tested after rounding, so an alpha of 0.999 becomes 255 and counts as opaque.
            if (out[3] < 255)
                image.has_alpha = true;
        }
    return image;
}

} // namespace travona::skinart
