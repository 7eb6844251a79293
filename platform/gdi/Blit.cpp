#include "platform/gdi/Blit.h"

#include "platform/gdi/RasterOp.h"
#include "platform/user/Rect.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ce {

namespace {

constexpr std::uint32_t kColourMask = 0x00FFFFFF;
constexpr BYTE kSrcCopy = 0xCC;
// Coordinates and sizes beyond this are no picture of the phone's; refusing them keeps the arithmetic
// inside int.
constexpr int kMaxCoordinate = 1 << 28;

bool Reasonable(int v) {
    return v > -kMaxCoordinate && v < kMaxCoordinate;
}

// One axis of the blit: where destination pixel i (0 <= i < size) takes its source pixel from.
struct Axis {
    int start = 0;     // lowest destination coordinate, logical
    int size = 0;      // destination extent
    int src_start = 0; // lowest source coordinate, logical
    int src_size = 0;
    bool mirrored = false;

    Axis(int pos, int extent, int srcPos, int srcExtent) {
        start = extent < 0 ? pos + extent : pos;
        size = std::abs(extent);
        src_start = srcExtent < 0 ? srcPos + srcExtent : srcPos;
        src_size = std::abs(srcExtent);
        mirrored = (extent < 0) != (srcExtent < 0);
    }
    bool stretched() const { return size != src_size || mirrored; }
    // Nearest neighbour, sampling at the centre of each destination pixel.
    int SourceOffset(int i) const {
        const int s = static_cast<int>((2LL * i + 1) * src_size / (2LL * size));
        return mirrored ? src_size - 1 - s : s;
    }
};

// A copy of the source when it is the destination itself, so that overlapping areas read what was
// there before the blit.
Canvas Detached(const Canvas& source) {
    if (source.mono())
        return Canvas(std::make_shared<MonoSurface>(*source.mono_surface()), source.origin(), source.clip());
    return Canvas(std::make_shared<Surface>(*source.surface()), source.origin(), source.clip());
}

// The source is never the destination here (see Detached), so the bytes do not overlap.
void CopyRows(Canvas& dst, const Canvas& src, const RECT& target, int shiftX, int shiftY) {
    Surface& to = *dst.surface();
    const Surface& from = *src.surface();
    const std::size_t bytes = static_cast<std::size_t>(target.right - target.left) * Surface::kBytesPerPixel;
    const bool wholeRows = shiftX == 0 && target.left == 0 && target.right == to.width() &&
                           to.width() == from.width() && to.stride() == from.stride();
    if (wholeRows) {
        // Rows lie one after the other in both, the lowest first: one copy, the last padding left out.
        const std::size_t rows = static_cast<std::size_t>(target.bottom - target.top);
        std::memcpy(to.row(target.bottom - 1), from.row(target.bottom - 1 + shiftY),
                    (rows - 1) * static_cast<std::size_t>(to.stride()) + bytes);
        return;
    }
    for (int y = target.top; y < target.bottom; ++y)
        std::memcpy(to.row(y) + target.left * Surface::kBytesPerPixel,
                    from.row(y + shiftY) + (target.left + shiftX) * Surface::kBytesPerPixel, bytes);
}

} // namespace

void Blit(Canvas& dst, const Canvas* source, const BlitParams& p) {
    if (!dst.has_target() || p.width == 0 || p.height == 0)
        return;
    for (const int v : {p.x, p.y, p.width, p.height, p.src_x, p.src_y, p.src_width, p.src_height})
        if (!Reasonable(v))
            return;
    const bool readsSource = RopUsesSource(p.rop) || p.transparent.has_value();
    if (!readsSource) {
        const Axis ax(p.x, p.width, 0, 0);
        const Axis ay(p.y, p.height, 0, 0);
        dst.ApplyPatternRop(RECT{ax.start, ay.start, ax.start + ax.size, ay.start + ay.size}, p.rop,
                            p.pattern);
        return;
    }
    if (!source || !source->has_target() || p.src_width == 0 || p.src_height == 0)
        return;
    const Axis ax(p.x, p.width, p.src_x, p.src_width);
    const Axis ay(p.y, p.height, p.src_y, p.src_height);
    RECT target = dst.Clipped(RECT{ax.start, ay.start, ax.start + ax.size, ay.start + ay.size});
    if (IsRectEmpty(&target))
        return;

    source->CatchUp();
    const Canvas src = source->target() == dst.target() ? Detached(*source) : *source;
    // Destination device pixel (X, Y) is pixel (X - dstLeft, Y - dstTop) of the destination rectangle.
    const int dstLeft = ax.start + dst.origin().x;
    const int dstTop = ay.start + dst.origin().y;
    const int srcLeft = ax.src_start + src.origin().x;
    const int srcTop = ay.src_start + src.origin().y;

    const bool stretched = ax.stretched() || ay.stretched();
    if (!stretched) {
        // Keep to the part of the source that exists, then copy rows when no raster work is needed.
        const int shiftX = srcLeft - dstLeft;
        const int shiftY = srcTop - dstTop;
        const RECT available{-shiftX, -shiftY, src.width() - shiftX, src.height() - shiftY};
        if (!IntersectRect(&target, &target, &available))
            return;
        if (p.rop == kSrcCopy && !p.transparent && !dst.mono() && !src.mono()) {
            dst.CatchUpOverwriting(target);
            CopyRows(dst, src, target, shiftX, shiftY);
            return;
        }
    }
    // An opaque copy writes every pixel of the target whose source pixel exists: all of them once the
    // sampled source lies inside the source picture.
    const bool opaque = p.rop == kSrcCopy && !p.transparent;
    const bool sourceWhole = !stretched || (srcLeft >= 0 && srcLeft + ax.src_size <= src.width() &&
                                            srcTop >= 0 && srcTop + ay.src_size <= src.height());
    if (opaque && sourceWhole)
        dst.CatchUpOverwriting(target);
    else
        dst.CatchUp();

    std::vector<int> columns(static_cast<std::size_t>(target.right - target.left));
    for (int x = target.left; x < target.right; ++x) {
        const int sx = srcLeft + ax.SourceOffset(x - dstLeft);
        columns[x - target.left] = sx >= 0 && sx < src.width() ? sx : -1;
    }
    const bool toMono = dst.mono();
    const COLORREF pattern = dst.Nearest(p.pattern);
    const COLORREF sourceBackground = p.rules.source_background & kColourMask;
    const COLORREF transparent = p.transparent.value_or(0) & kColourMask;
    for (int y = target.top; y < target.bottom; ++y) {
        const int sy = srcTop + ay.SourceOffset(y - dstTop);
        if (sy < 0 || sy >= src.height())
            continue;
        for (int x = target.left; x < target.right; ++x) {
            const int sx = columns[x - target.left];
            if (sx < 0)
                continue;
            const COLORREF raw = src.DevicePixel(sx, sy);
            if (p.transparent && raw == transparent)
                continue;
            COLORREF s = raw;
            if (src.mono() && !toMono)
                s = raw == MonoSurface::kWhite ? p.rules.mono_one : p.rules.mono_zero;
            else if (!src.mono() && toMono)
                s = raw == sourceBackground ? MonoSurface::kWhite : MonoSurface::kBlack;
            dst.SetDevicePixel(
                x, y, ApplyRop(p.rop, pattern, s & kColourMask, dst.DevicePixel(x, y)) & kColourMask);
        }
    }
}

} // namespace ce
