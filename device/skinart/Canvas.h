#pragma once
// A small anti-aliased painter for the skin's art. Shapes are signed distance functions (negative
// inside, in pixels), so every edge gets exact one-pixel coverage without supersampling; paints are
// functions of the position, so gradients cost nothing extra. Pixels are premultiplied RGBA floats.

#include "device/skinart/PngCodec.h"

#include <functional>
#include <vector>

namespace travona::skinart {

struct Color {
    float r = 0, g = 0, b = 0, a = 1; // straight alpha, 0..1

    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

Color Mix(Color a, Color b, float t);

struct Point {
    float x = 0, y = 0;
};

using Paint = std::function<Color(float x, float y)>;
Paint Solid(Color c);
Paint VerticalGradient(float y0, Color c0, float y1, Color c1);

struct Shape {
    std::function<float(float x, float y)> distance;
    float left = 0, top = 0, right = 0, bottom = 0; // where the shape can have coverage
};

Shape Circle(float cx, float cy, float r);
Shape RoundRect(float left, float top, float right, float bottom, float radius);
Shape Capsule(Point a, Point b, float radius); // a stroke with round ends
Shape Polygon(std::vector<Point> points);
Shape Ring(const Shape& shape, float width); // the outline of a shape
Shape Unite(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);

class Canvas {
public:
    Canvas(int width, int height, Color fill = {0, 0, 0, 0});

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Coverage of a pixel is its centre's distance to the edge, over one pixel (or `softness` pixels
    // for shadows and glows).
    void Fill(const Shape& shape, const Paint& paint, float softness = 1);
    void Blend(int x, int y, Color color, float coverage);
    // Lays `layer` over this canvas with its top-left at (x, y).
    void Draw(const Canvas& layer, int x, int y, float opacity = 1);
    // A blurred, tinted copy of the layer's coverage, offset, laid under whatever comes next.
    void Shadow(const Canvas& layer, int x, int y, int radius, Color tint);

    Canvas Crop(int x, int y, int width, int height) const;
    float AlphaAt(int x, int y) const { return m_pixels[Index(x, y) + 3]; }
    Color At(int x, int y) const; // straight alpha

    RgbaImage ToImage() const;

private:
    std::size_t Index(int x, int y) const { return (static_cast<std::size_t>(y) * m_width + x) * 4; }

    int m_width;
    int m_height;
    std::vector<float> m_pixels;
};

} // namespace travona::skinart
