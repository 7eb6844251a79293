/*
 * Draws the task manager's pictures from vector shapes and hands them out as two maps from image
 * id to picture. General and Option choose the ids and call one method per kind of picture; each
 * of these makes a canvas sized by m_scale, fills it back to front and converts it to an image.
 * Glyphs are described once in a unit square, so DrawGlyph can serve bar icons and title icons at
 * different sizes. The bars and strips have has_alpha cleared, which makes WritePack store them
 * without an alpha channel.
 */
#include "device/skinart/TaskArt.h"

#include <cmath>

namespace travona::skinart {

namespace {

constexpr Color kTileTop = Color::Hex(0x2B3B66);
constexpr Color kTileBottom = Color::Hex(0x17213F);
constexpr Color kTilePressedTop = Color::Hex(0x43D6CC);
constexpr Color kTilePressedBottom = Color::Hex(0x1E8E88);
constexpr Color kGlyph = Color::Hex(0xE9EEF8);
constexpr Color kBarTop = Color::Hex(0x1E2845);
constexpr Color kBarBottom = Color::Hex(0x0B1022);
constexpr Color kAccent = Color::Hex(0x2FB8B0);
constexpr Color kBadge = Color::Hex(0xE34B4B);
constexpr Color kTitleTop = Color::Hex(0x15234A);
constexpr Color kTitleBottom = Color::Hex(0x070B1C);
constexpr Color kWhite = Color::Hex(0xFFFFFF);

// Sizes in pixels at scale 1; the drawing methods multiply them by m_scale, so a 38-pixel bar icon
// becomes 76 at scale 2.
constexpr int kBarIcon = 38;
constexpr int kBarHeight = 58;
constexpr int kItemTile = 42;
constexpr int kStripWidth = 40;
constexpr int kStripHeight = 4;
constexpr int kBadgeSize = 12;
constexpr int kTitleHeight = 28;
constexpr int kTitleIcon = 18;

Shape Rect(float l, float t, float r, float b) { return RoundRect(l, t, r, b, 0); }

// A rounded box between two points of the glyph's unit square.
Shape UnitBox(const Frame& f, float u0, float v0, float u1, float v1, float radius) {
    // With two arguments f maps a point to canvas coordinates; with one it scales a length, so
    // corner radii grow with the glyph.
    const Point a = f(u0, v0), b = f(u1, v1);
    return RoundRect(a.x, a.y, b.x, b.y, f(radius));
}

Shape UnitCircle(const Frame& f, float u, float v, float radius) {
    const Point centre = f(u, v);
    return Circle(centre.x, centre.y, f(radius));
}

} // namespace

TaskArt::TaskArt(int scale, Faces& faces) : m_scale(scale), m_s(static_cast<float>(scale)), m_faces(faces) {}

// Draws on top of what the canvas already holds, so any tile has to be filled before the call.
// Details in kTileBottom are painted over the ink to look like holes, not cut out.
void TaskArt::DrawGlyph(Canvas& c, Glyph glyph, float x, float y, float size) const {
    const Frame f{x, y, size};
    const Paint ink = Solid(kGlyph);
    const float line = f(0.09f);
    switch (glyph) {
    case Glyph::Phone:
        c.Fill(Handset(x + f(0.1f), y + f(0.1f), f(0.8f)), ink);
        break;
    case Glyph::Messaging: {
        // The tail starts at 0.6, above the box's lower edge at 0.68, so the two join without a
        // gap.
        const Shape bubble = Unite(UnitBox(f, 0.1f, 0.15f, 0.9f, 0.68f, 0.12f),
                                   Polygon({f(0.25f, 0.6f), f(0.45f, 0.6f), f(0.22f, 0.88f)}));
        c.Fill(bubble, ink);
        for (int k = 0; k < 3; ++k)
            c.Fill(UnitCircle(f, 0.32f + 0.18f * static_cast<float>(k), 0.415f, 0.055f), Solid(kTileBottom));
        break;
    }
    case Glyph::Programs:
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col) {
                // Cells of 0.34 at steps of 0.41 leave a gap of 0.07: they span 0.12 to 0.46 and
                // 0.53 to 0.87.
                const float u = 0.12f + 0.41f * static_cast<float>(col), v = 0.12f + 0.41f * static_cast<float>(row);
                c.Fill(UnitBox(f, u, v, u + 0.34f, v + 0.34f, 0.07f), ink);
            }
        break;
    case Glyph::Settings:
        for (int k = 0; k < 3; ++k) {
            const float v = 0.22f + 0.28f * static_cast<float>(k), knob = k == 1 ? 0.68f : (k == 0 ? 0.32f : 0.5f);
            c.Fill(Capsule(f(0.12f, v), f(0.88f, v), line / 2), ink);
            c.Fill(UnitCircle(f, knob, v, 0.1f), ink);
        }
        break;
    case Glyph::ProcMem:
        for (int k = 0; k < 4; ++k) {
            constexpr float kHeights[] = {0.35f, 0.6f, 0.45f, 0.78f};
            const float u = 0.14f + 0.19f * static_cast<float>(k);
            // The bars all stand on 0.88; v grows downwards, so the last, 0.78 tall, has its top
            // at 0.10.
            c.Fill(UnitBox(f, u, 0.88f - kHeights[k], u + 0.14f, 0.88f, 0.03f), ink);
        }
        break;
    case Glyph::Capture: {
        const Shape body = Unite(UnitBox(f, 0.08f, 0.3f, 0.92f, 0.82f, 0.1f), UnitBox(f, 0.34f, 0.18f, 0.66f, 0.34f, 0.04f));
        // This hole really is cut, so the tile shows in the band between its radius of 0.17 and
        // the 0.1 disc drawn next.
        c.Fill(Subtract(body, UnitCircle(f, 0.5f, 0.56f, 0.17f)), ink);
        c.Fill(UnitCircle(f, 0.5f, 0.56f, 0.1f), ink);
        break;
    }
    case Glyph::CloseAll:
        c.Fill(Ring(UnitCircle(f, 0.5f, 0.5f, 0.4f), line), ink);
        c.Fill(Capsule(f(0.33f, 0.33f), f(0.67f, 0.67f), line / 2), ink);
        c.Fill(Capsule(f(0.67f, 0.33f), f(0.33f, 0.67f), line / 2), ink);
        break;
    case Glyph::CloseBackground:
        c.Fill(Ring(UnitBox(f, 0.3f, 0.1f, 0.9f, 0.62f, 0.06f), line * 0.8f), ink);
        // Filled after the outline and hiding part of it, so the solid window seems to be in
        // front. Its centre, 0.4 by 0.64, is where the strokes of the cross meet.
        c.Fill(UnitBox(f, 0.1f, 0.38f, 0.7f, 0.9f, 0.06f), ink);
        c.Fill(Capsule(f(0.28f, 0.52f), f(0.52f, 0.76f), line / 2), Solid(kTileBottom));
        c.Fill(Capsule(f(0.52f, 0.52f), f(0.28f, 0.76f), line / 2), Solid(kTileBottom));
        break;
    }
}

RgbaImage TaskArt::BarIcon(Glyph glyph, bool pressed) const {
    const int size = kBarIcon * m_scale;
    const float s = m_s, w = static_cast<float>(size);
    Canvas c(size, size);
    const Shape tile = RoundRect(2 * s, 2 * s, w - 2 * s, w - 2 * s, 8 * s);
    c.Fill(tile, pressed ? VerticalGradient(0, kTilePressedTop, w, kTilePressedBottom)
                         : VerticalGradient(0, kTileTop, w, kTileBottom));
    // The outline is 1 at both scales, unlike the margins, which follow s.
    c.Fill(Ring(tile, 1), Solid(kWhite.WithAlpha(pressed ? 0.5f : 0.16f)));
    DrawGlyph(c, glyph, 8 * s, 8 * s, w - 16 * s);
    return c.ToImage();
}

RgbaImage TaskArt::BarBackground(int width) const {
    const float w = static_cast<float>(width * m_scale), h = static_cast<float>(kBarHeight * m_scale);
    Canvas c(width * m_scale, kBarHeight * m_scale);
    c.Fill(Rect(0, 0, w, h), VerticalGradient(0, kBarTop, h, kBarBottom));
    c.Fill(Rect(0, 0, w, m_s), Solid(kAccent.WithAlpha(0.55f)));
    RgbaImage image = c.ToImage();
    image.has_alpha = false;
    return image;
}

RgbaImage TaskArt::ItemTile(bool pressed) const {
    const int size = kItemTile * m_scale;
    const float w = static_cast<float>(size), s = m_s;
    Canvas c(size, size);
    const Shape tile = RoundRect(1 * s, 1 * s, w - 1 * s, w - 1 * s, 9 * s);
    if (pressed) {
        c.Fill(tile, VerticalGradient(0, kTilePressedTop, w, kTilePressedBottom));
    } else {
        // The normal tile lets a tenth of what lies behind it through; the pressed one uses its
        // colours at full strength.
        c.Fill(tile, VerticalGradient(0, kTileTop.WithAlpha(0.9f), w, kTileBottom.WithAlpha(0.9f)));
        c.Fill(Ring(tile, 1), Solid(kWhite.WithAlpha(0.14f)));
    }
    return c.ToImage();
}

RgbaImage TaskArt::Strip(int width) const {
    const float w = static_cast<float>(width * m_scale), h = static_cast<float>(kStripHeight * m_scale);
    // Starts filled because the gradient's upper end is only 0.8 accent; on an empty canvas the
    // strip would be partly transparent.
    Canvas c(width * m_scale, kStripHeight * m_scale, kBarBottom);
    c.Fill(Rect(0, 0, w, h), VerticalGradient(0, kAccent.WithAlpha(0.8f), h, kBarBottom));
    RgbaImage image = c.ToImage();
    image.has_alpha = false;
    return image;
}

RgbaImage TaskArt::CloseBadge() const {
    const int size = kBadgeSize * m_scale;
    const float w = static_cast<float>(size), r = w / 2;
    Canvas c(size, size);
    c.Fill(Circle(r, r, r - 0.5f), Solid(kBadge));
    // For a 12-pixel badge the cross runs from 3.24 to 8.76 in both directions.
    const float d = w * 0.27f, stroke = 0.75f * m_s;
    c.Fill(Capsule({d, d}, {w - d, w - d}, stroke), Solid(kWhite));
    c.Fill(Capsule({w - d, d}, {d, w - d}, stroke), Solid(kWhite));
    return c.ToImage();
}

RgbaImage TaskArt::TitleBar(int width) const {
    const float w = static_cast<float>(width * m_scale), h = static_cast<float>(kTitleHeight * m_scale);
    Canvas c(width * m_scale, kTitleHeight * m_scale);
    c.Fill(Rect(0, 0, w, h), VerticalGradient(0, kTitleTop, h, kTitleBottom));
    c.Fill(Rect(0, h - m_s, w, h), Solid(kAccent.WithAlpha(0.6f)));
    RgbaImage image = c.ToImage();
    image.has_alpha = false;
    return image;
}

RgbaImage TaskArt::TitleIcon(int which) const {
    const int size = kTitleIcon * m_scale;
    const float w = static_cast<float>(size);
    Canvas c(size, size);
    constexpr Glyph kGlyphs[] = {Glyph::Phone, Glyph::Programs, Glyph::Settings, Glyph::ProcMem};
    // The index wraps at 4, but which must not be negative, as % would keep the sign.
    DrawGlyph(c, kGlyphs[which % 4], 0, 0, w);
    return c.ToImage();
}

RgbaImage TaskArt::Wordmark(const char* text) const {
    const float px = 13 * m_s;
    const TextBox box = m_faces.bold.Measure(text, px);
    // Rounded up and widened by one scaled pixel per side, so an advance of 50.3 at scale 1 gives
    // 53 pixels.
    const int width = static_cast<int>(std::ceil(box.advance)) + 2 * m_scale;
    const int height = 18 * m_scale;
    Canvas c(width, height);
    m_faces.bold.DrawCentred(c, text, px, 0, 0, static_cast<float>(width), static_cast<float>(height),
                             Solid(kGlyph));
    return c.ToImage();
}

std::map<int, RgbaImage> TaskArt::General() const {
    std::map<int, RgbaImage> pictures;
    constexpr Glyph kHome[] = {Glyph::Phone, Glyph::Messaging, Glyph::Programs, Glyph::Settings};
    constexpr Glyph kTasks[] = {Glyph::ProcMem, Glyph::Capture, Glyph::CloseAll, Glyph::CloseBackground};
    // The pressed form sits four ids after the normal one: kHome[k] has k and k + 4, kTasks[k] has
    // k + 14 and k + 18. With the ids below, 0 to 22 are filled without a gap.
    for (int k = 0; k < 4; ++k) {
        pictures[k] = BarIcon(kHome[k], false);
        pictures[k + 4] = BarIcon(kHome[k], true);
        pictures[k + 14] = BarIcon(kTasks[k], false);
        pictures[k + 18] = BarIcon(kTasks[k], true);
    }
    pictures[8] = BarBackground(240);
    pictures[9] = BarBackground(320);
    pictures[10] = ItemTile(false);
    pictures[11] = ItemTile(true);
    pictures[12] = Strip(kStripWidth);
    pictures[13] = Strip(kStripWidth);
    pictures[22] = CloseBadge();
    return pictures;
}

std::map<int, RgbaImage> TaskArt::Option() const {
    std::map<int, RgbaImage> pictures;
    // The wide bar has the lower id here, while General puts the narrow one first, at 8.
    pictures[9] = TitleBar(320);
    pictures[10] = TitleBar(240);
    pictures[2] = Wordmark("Travona");
    pictures[7] = Wordmark("Key");
    pictures[0] = TitleIcon(0);
    pictures[4] = TitleIcon(1);
    pictures[6] = TitleIcon(2);
    pictures[13] = TitleIcon(3);
    return pictures;
}

} // namespace travona::skinart
