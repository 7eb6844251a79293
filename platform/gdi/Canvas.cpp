/*
 * Turns drawing requests into pixel writes on a 24-bit or 1-bit surface. The constructors cut the
 * clip to the picture, so a pixel inside the clip is also inside the surface. Rectangle primitives
 * go through Clipped, the point ones add the origin and test InClip, and Blend and BlendMap take
 * picture coordinates from the start. Work that is clipped away returns before CatchUp, and
 * CatchUp comes before the first pixel is read or written, since it may change what the picture
 * holds.
 */
#include "platform/gdi/Canvas.h"

#include "platform/gdi/RasterOp.h"
#include "platform/user/Rect.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ce {

namespace {

constexpr std::uint32_t kColourMask = 0x00FFFFFF;
constexpr int kFullCoverage = 255;

// A clip of {-5, 0, 50, 20} on a 40 by 30 picture becomes {0, 0, 40, 20}. A clip that misses the
// picture becomes the zero rectangle, which InClip rejects for every point.
RECT Bounded(RECT clip, int width, int height) {
    const RECT bounds{0, 0, width, height};
    RECT result;
    if (!IntersectRect(&result, &clip, &bounds))
        return RECT{};
    return result;
}

// Weighted mean of two channel values, rounded to nearest by adding half the divisor. Under 100,
// over 200 and coverage 128 give (12700 + 25600 + 127) / 255 = 150.
BYTE Mix(BYTE under, BYTE over, int coverage) {
    return static_cast<BYTE>((under * (kFullCoverage - coverage) + over * coverage + kFullCoverage / 2) /
                             kFullCoverage);
}

} // namespace

// The clip is computed from m_colour because `surface` has already been moved from; this depends
// on m_colour being declared before m_clip. A null surface gets an empty clip.
Canvas::Canvas(std::shared_ptr<Surface> surface, POINT origin, RECT clip)
    : m_colour(std::move(surface)), m_origin(origin),
      m_clip(m_colour ? Bounded(clip, m_colour->width(), m_colour->height()) : RECT{}) {}

Canvas::Canvas(std::shared_ptr<MonoSurface> surface, POINT origin, RECT clip)
    : m_mono(std::move(surface)), m_origin(origin),
      m_clip(m_mono ? Bounded(clip, m_mono->width(), m_mono->height()) : RECT{}) {}

Canvas Canvas::WithCatchUp(std::shared_ptr<SurfaceCatchUp> catchUp) const {
    Canvas with = *this;
    with.m_catchUp = std::move(catchUp);
    return with;
}

int Canvas::width() const {
    return m_mono ? m_mono->width() : m_colour ? m_colour->width() : 0;
}
int Canvas::height() const {
    return m_mono ? m_mono->height() : m_colour ? m_colour->height() : 0;
}

// The address serves as the picture's identity: Blit compares two of them to detect a blit from a
// picture onto itself.
const void* Canvas::target() const {
    return m_mono ? static_cast<const void*>(m_mono.get()) : static_cast<const void*>(m_colour.get());
}

RECT Canvas::ToDevice(const RECT& logical) const {
    // Saturating, so that a rectangle reaching to the ends of the number range cannot wrap round.
    auto shift = [](LONG v, LONG by) {
        const long long sum = static_cast<long long>(v) + by;
        return static_cast<LONG>(
            std::clamp<long long>(sum, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    };
    return RECT{shift(logical.left, m_origin.x), shift(logical.top, m_origin.y),
                shift(logical.right, m_origin.x), shift(logical.bottom, m_origin.y)};
}

RECT Canvas::Clipped(const RECT& logical) const {
    const RECT device = ToDevice(logical);
    RECT result;
    if (!has_target() || !IntersectRect(&result, &device, &m_clip))
        return RECT{};
    return result;
}

// The new clip is intersected with the current one, so repeated narrowing can only shrink it. The
// origin stays, so logical coordinates keep their meaning.
Canvas Canvas::Narrowed(const RECT& logical) const {
    Canvas narrowed = *this;
    narrowed.m_clip = Clipped(logical);
    return narrowed;
}

COLORREF Canvas::Nearest(COLORREF colour) const {
    colour &= kColourMask;
    if (!m_mono)
        return colour;
    return MonoSurface::IsWhite(colour) ? MonoSurface::kWhite : MonoSurface::kBlack;
}

bool Canvas::Pixel(int x, int y, COLORREF* colour) const {
    const int dx = x + m_origin.x;
    const int dy = y + m_origin.y;
    // DevicePixel checks nothing, so this test must come first. On false, `*colour` is left
    // unwritten.
    if (!has_target() || !InClip(dx, dy))
        return false;
    CatchUp();
    *colour = DevicePixel(dx, dy);
    return true;
}

bool Canvas::SetPixel(int x, int y, COLORREF colour) {
    const int dx = x + m_origin.x;
    const int dy = y + m_origin.y;
    if (!has_target() || !InClip(dx, dy))
        return false;
    CatchUp();
    SetDevicePixel(dx, dy, colour);
    return true;
}

void Canvas::Fill(const RECT& logical, COLORREF colour) {
    const RECT r = Clipped(logical);
    if (IsRectEmpty(&r))
        return;
    CatchUp();
    if (m_mono) {
        const bool white = MonoSurface::IsWhite(colour);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                m_mono->set_bit(x, y, white);
        return;
    }
    // One row is made and copied to the others.
    const BYTE pixel[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    // Rows are stored lowest first, so the next row down does not follow this one in memory; take
    // each address from row().
    BYTE* first = m_colour->row(r.top) + r.left * Surface::kBytesPerPixel;
    for (int x = 0; x < r.right - r.left; ++x)
        std::memcpy(first + x * Surface::kBytesPerPixel, pixel, Surface::kBytesPerPixel);
    const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * Surface::kBytesPerPixel;
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(m_colour->row(y) + r.left * Surface::kBytesPerPixel, first, bytes);
}

void Canvas::ApplyPatternRop(const RECT& logical, BYTE ropCode, COLORREF pattern) {
    const RECT r = Clipped(logical);
    if (IsRectEmpty(&r))
        return;
    CatchUp();
    // Reduced to black or white first on a 1-bit picture, so the operation combines the colours
    // that the picture can hold.
    const std::uint32_t p = Nearest(pattern);
    // The source operand is passed as 0, so `ropCode` must not depend on a source; Blit tests that
    // with RopUsesSource before it calls here.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            SetDevicePixel(x, y, ApplyRop(ropCode, p, 0, DevicePixel(x, y)) & kColourMask);
}

void Canvas::Blend(int dx, int dy, COLORREF colour, BYTE coverage) {
    if (coverage == 0 || !has_target() || !InClip(dx, dy))
        return;
    CatchUp();
    // A 1-bit picture cannot hold a mixture, so coverage is cut at half: 128 writes the colour,
    // 127 leaves the pixel alone.
    if (m_mono || coverage == kFullCoverage) {
        if (!m_mono || coverage > kFullCoverage / 2)
            SetDevicePixel(dx, dy, colour);
        return;
    }
    const COLORREF under = m_colour->pixel(dx, dy);
    m_colour->set_pixel(dx, dy,
                        RGB(Mix(GetRValue(under), GetRValue(colour), coverage),
                            Mix(GetGValue(under), GetGValue(colour), coverage),
                            Mix(GetBValue(under), GetBValue(colour), coverage)));
}

// `coverage` holds width * rows bytes with no padding between rows, and must cover the full map
// even where the clip hides part of it.
void Canvas::BlendMap(int dx, int dy, int width, int rows, const BYTE* coverage, COLORREF colour) {
    if (!has_target() || width <= 0 || rows <= 0)
        return;
    const int x0 = std::max(dx, static_cast<int>(m_clip.left));
    const int x1 = std::min(dx + width, static_cast<int>(m_clip.right));
    const int y0 = std::max(dy, static_cast<int>(m_clip.top));
    const int y1 = std::min(dy + rows, static_cast<int>(m_clip.bottom));
    if (x0 >= x1 || y0 >= y1)
        return;
    CatchUp();
    if (m_mono) {
        // The loop bounds already lie in the clip, so Blend is used here for its half-coverage cut
        // rather than its clip test.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Blend(x, y, colour, coverage[static_cast<std::size_t>(y - dy) * width + (x - dx)]);
        return;
    }
    const BYTE r = GetRValue(colour);
    const BYTE g = GetGValue(colour);
    const BYTE b = GetBValue(colour);
    for (int y = y0; y < y1; ++y) {
        // Skips the hidden rows and columns of the map. With dx = -3, width 8 and a clip starting
        // at 0, x0 is 0 and each row is read from its fourth byte, index 3.
        const BYTE* cover = coverage + static_cast<std::size_t>(y - dy) * width + (x0 - dx);
        BYTE* p = m_colour->row(y) + x0 * Surface::kBytesPerPixel;
        for (int x = x0; x < x1; ++x, ++cover, p += Surface::kBytesPerPixel) {
            const BYTE c = *cover;
            // Mix would return the old value for 0 and the new one for 255, so both shortcuts only
            // save arithmetic.
            if (c == 0)
                continue;
            if (c == kFullCoverage) {
                // Pixels lie in memory as blue, green, red, the same order that Fill writes.
                p[0] = b;
                p[1] = g;
                p[2] = r;
                continue;
            }
            p[0] = Mix(p[0], b, c);
            p[1] = Mix(p[1], g, c);
            p[2] = Mix(p[2], r, c);
        }
    }
}

} // namespace ce
