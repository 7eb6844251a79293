// Blits, brushes, pens, shapes and pixels.

#include "platform/gdi/Blit.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/RasterOp.h"
#include "platform/user/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ce {

namespace {

// XOR with this flips all 24 colour bits, so 0x0000FF becomes 0xFFFF00 and a second XOR brings it
// back.
constexpr COLORREF kInvert = 0xFFFFFF;
constexpr int kDashOn = 18; // a dashed pen's dash and gap, in pixels along the line
constexpr int kDashOff = 6;
// Lines of up to 16384 steps are walked whole; longer ones go through CutToClip first.
constexpr long long kLongLine = 1 << 14;

// The first two colours belong to the destination, the last to the source, so a caller has to
// fetch it from the source DC or supply a default for a bare bitmap.
ColourRules RulesFor(const DeviceContext::State& destination, COLORREF sourceBackground) {
    return ColourRules{destination.text_colour, destination.background_colour, sourceBackground};
}

// PATCOPY and friends paint with the selected brush; the null brush leaves them nothing to paint.
bool PatternAvailable(BYTE code, const DeviceContext::State& state) {
    return !RopUsesPattern(code) || (state.brush && state.brush->paints());
}

// The 0 for a missing brush is not painted: DoBlit gets here only after PatternAvailable, so a
// code that uses the pattern has a brush that paints.
COLORREF PatternOf(const DeviceContext::State& state) {
    return state.brush ? state.brush->colour() : 0;
}

// The order of the checks decides the result. A bad destination fails, then a pattern code without
// a painting brush succeeds and draws nothing, even if the source handle is bad. The source is
// looked up only for codes that read it, which lets PatBlt pass a null one.
BOOL DoBlit(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
            int srcHeight, DWORD rop) {
    auto& gdi = CurrentGdi();
    auto target = gdi.Dc(dst);
    if (!target)
        return FALSE;
    const BYTE code = RopCode(rop);
    DeviceContext::State state = target->Snapshot();
    if (!PatternAvailable(code, state))
        return TRUE;
    BlitParams params{x, y, width, height, srcX, srcY, srcWidth, srcHeight, code, PatternOf(state)};
    if (!RopUsesSource(code)) {
        Blit(state.canvas, nullptr, params);
        return TRUE;
    }
    auto source = gdi.Dc(src);
    if (!source)
        return FALSE;
    const DeviceContext::State from = source->Snapshot();
    params.rules = RulesFor(state, from.background_colour);
    Blit(state.canvas, &from.canvas, params);
    return TRUE;
}

// Cuts a line to the part that can reach the clip (Liang and Barsky). Only lines far longer than any
// screen are cut, so that a wild coordinate costs no more than what can show.
bool CutToClip(const Canvas& canvas, int margin, POINT& a, POINT& b) {
    // The clip is in canvas coordinates and the line is not, so the origin is taken off: with a
    // clip left of 10, an origin of 10 and a margin of 2, left is -2.
    const RECT clip = canvas.clip();
    const double left = clip.left - canvas.origin().x - margin;
    const double right = clip.right - canvas.origin().x + margin;
    const double top = clip.top - canvas.origin().y - margin;
    const double bottom = clip.bottom - canvas.origin().y + margin;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    // The part kept runs from fraction `from` to fraction `to` of the way from a to b, starting as
    // the whole line.
    double from = 0;
    double to = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    // One turn for each edge: left, right, top, bottom. A negative p means the line comes in
    // across that edge and can raise `from`; a positive one means it goes out and can lower `to`.
    // For a line from (0, 5) to (100000, 5) with right at 241, t is 241 / 100000, so `to` drops to
    // 0.00241 and b.x becomes 241.
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge, so it is either wholly outside it or not limited by
        // it; this also avoids a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
    }
    if (from > to)
        return false;
    // Both new ends are worked out from the old a, so a is overwritten last. Storing it earlier
    // would shift b.
    const POINT start{static_cast<LONG>(std::lround(a.x + from * dx)),
                      static_cast<LONG>(std::lround(a.y + from * dy))};
    if (to < 1)
        b = POINT{static_cast<LONG>(std::lround(a.x + to * dx)),
                  static_cast<LONG>(std::lround(a.y + to * dy))};
    a = start;
    return true;
}

// A line from a to b, without b, with the pen's width and dashes.
void DrawLine(Canvas& canvas, const Pen& pen, POINT a, POINT b) {
    // Expects a and b by value, as the cut below changes them.
    if (!pen.draws())
        return;
    // Taken in 64 bits, since the difference of two 32-bit coordinates can overflow 32 bits.
    const long long longest = std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                                       std::llabs(static_cast<long long>(b.y) - a.y));
    // The margin grows with the pen, so a thick line that runs just outside the clip still shows
    // the edge that reaches into it.
    if (longest > kLongLine && !CutToClip(canvas, pen.width() + 1, a, b))
        return;
    // Bresenham's walk, with dx positive and dy negative so that one error term serves every
    // direction. From (0, 0) to (4, 2) error starts at 4 - 2 = 2, and the pixels are (0, 0), (1,
    // 1), (2, 1) and (3, 2).
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    // An even width puts its extra pixel to the right and below: width 3 covers p - 1 to p + 1,
    // width 4 covers p - 1 to p + 2.
    const int half = (pen.width() - 1) / 2;
    int error = dx + dy;
    int step = 0;
    POINT p = a;
    // The end is tested before drawing, so b stays unpainted and a line with equal ends draws
    // nothing.
    while (p.x != b.x || p.y != b.y) {
        // The pattern repeats every 24 steps: 0 to 17 are drawn, 18 to 23 skipped. Steps follow
        // the longer axis, so a diagonal dash is longer than a level one.
        const bool inDash = pen.style() != Pen::Style::Dash || step % (kDashOn + kDashOff) < kDashOn;
        if (inDash) {
            if (pen.width() == 1)
                canvas.SetPixel(p.x, p.y, pen.colour());
            else
                canvas.Fill(RECT{p.x - half, p.y - half, p.x - half + pen.width(), p.y - half + pen.width()},
                            pen.colour());
        }
        ++step;
        // Both tests need the error as it was before this step, so it is kept here; the first test
        // may already change it.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
}

void InvertPixel(Canvas& canvas, int x, int y) {
    COLORREF c;
    // A pixel that cannot be read is left alone, and c has no value in that case.
    if (canvas.Pixel(x, y, &c))
        canvas.SetPixel(x, y, c ^ kInvert);
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // The source gets the destination's size, so nothing is scaled.
    return DoBlit(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    return DoBlit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    // Turned away here because DoBlit would otherwise go looking for a source behind the null
    // handle.
    if (RopUsesSource(RopCode(rop)))
        return FALSE;
    return DoBlit(dc, x, y, width, height, HDC{}, 0, 0, 0, 0, rop);
}

namespace {

BOOL Transparent(HDC dst, int x, int y, int width, int height, const Canvas& source,
                 COLORREF sourceBackground, int srcX, int srcY, int srcWidth, int srcHeight,
                 COLORREF transparent) {
    // Negative sizes are refused here, whereas DoBlit hands them on to Blit. Zero passes.
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    auto target = CurrentGdi().Dc(dst);
    if (!target)
        return FALSE;
    DeviceContext::State state = target->Snapshot();
    BlitParams params{x,
                      y,
                      width,
                      height,
                      srcX,
                      srcY,
                      srcWidth,
                      srcHeight,
                      RopCode(SRCCOPY),
                      0,
                      RulesFor(state, sourceBackground),
                      transparent};
    Blit(state.canvas, &source, params);
    return TRUE;
}

} // namespace

BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent) {
    auto source = CurrentGdi().Dc(src);
    if (!source)
        return FALSE;
    // The snapshot has to live until Transparent returns, because its canvas is passed by
    // reference.
    const DeviceContext::State from = source->Snapshot();
    return Transparent(dst, x, y, width, height, from.canvas, from.background_colour, srcX, srcY, srcWidth,
                       srcHeight, transparent);
}

BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HBITMAP src, int srcX, int srcY,
                      int srcWidth, int srcHeight, COLORREF transparent) {
    auto bitmap = CurrentGdi().FindBitmap(src);
    if (!bitmap)
        return FALSE;
    // A bare bitmap has no DC to take a background colour from, so it gets the one a DC has by
    // default.
    return Transparent(dst, x, y, width, height, bitmap->canvas(), DeviceContext::kDefaultBackgroundColour,
                       srcX, srcY, srcWidth, srcHeight, transparent);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto& gdi = CurrentGdi();
    auto context = gdi.Dc(dc);
    auto paint = gdi.FindBrush(brush);
    if (!context || !paint || !rect)
        return 0;
    // A brush that does not paint still counts as success: the result is 1 with nothing drawn, and
    // 0 is kept for a bad DC, brush or rectangle.
    if (paint->paints()) {
        Canvas canvas = context->canvas();
        canvas.Fill(*rect, paint->colour());
    }
    return 1;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return FALSE;
    // The old position has to be read before it is replaced.
    if (previous)
        *previous = context->position();
    context->set_position(POINT{x, y});
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return FALSE;
    DeviceContext::State state = context->Snapshot();
    DrawLine(state.canvas, *state.pen, state.position, POINT{x, y});
    // The end pixel was left out by DrawLine, and the next LineTo starts on it, so joined lines
    // paint it once. The position moves even when the pen draws nothing.
    context->set_position(POINT{x, y});
    return TRUE;
}

// Works from the given points alone and leaves the DC's position as it was. The last point stays
// unpainted, and a dashed pen starts its pattern again at each point.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    auto context = CurrentGdi().Dc(dc);
    if (!context || !points || count < 2)
        return FALSE;
    DeviceContext::State state = context->Snapshot();
    for (int i = 1; i < count; ++i)
        DrawLine(state.canvas, *state.pen, points[i - 1], points[i]);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    DeviceContext::State state = context->Snapshot();
    const Pen& pen = *state.pen;
    // The outline takes the outermost pixels, right and bottom excluded; without a pen the platform
    // fills one pixel less on the right and at the bottom.
    if (!pen.draws()) {
        if (state.brush->paints())
            state.canvas.Fill(RECT{left, top, right - 1, bottom - 1}, state.brush->colour());
        return TRUE;
    }
    // The fill stays inside a one-pixel outline: for (0, 0, 10, 5) it is {1, 1, 9, 4}, while the
    // outline's corners are (0, 0), (9, 0), (9, 4) and (0, 4). Without a pen the fill above is {0,
    // 0, 9, 4}.
    if (state.brush->paints())
        state.canvas.Fill(RECT{left + 1, top + 1, right - 1, bottom - 1}, state.brush->colour());
    if (right - left < 1 || bottom - top < 1)
        return TRUE;
    const POINT corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    // Each side leaves out its end, which is where the next side begins, so the four together
    // close the outline.
    for (int i = 0; i < 4; ++i)
        DrawLine(state.canvas, pen, corners[i], corners[(i + 1) % 4]);
    // Needed for a 1 x 1 rectangle, where all four sides have equal ends and draw nothing. If one
    // side is longer, the line that runs back has already painted this pixel.
    if (right - left == 1 || bottom - top == 1)
        state.canvas.SetPixel(right - 1, bottom - 1, pen.colour());
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    auto context = CurrentGdi().Dc(dc);
    if (!context || !rect)
        return FALSE;
    Canvas canvas = context->canvas();
    const RECT r = *rect;
    if (IsRectEmpty(&r))
        return TRUE;
    // Every other pixel of the border is inverted, each one once, so a second call restores it.
    auto dot = [&](int x, int y) {
        // The choice depends on the coordinates alone, so the same rectangle picks the same pixels
        // again. For {0, 0, 4, 3} those are x 0 and 2 in rows 0 and 2, and (3, 1).
        if (((x + y) & 1) == 0)
            InvertPixel(canvas, x, y);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one pixel high both rows are the same, and inverting twice would undo the
        // dots. The width is treated likewise below.
        if (r.bottom - 1 != r.top)
            dot(x, r.bottom - 1);
    }
    // The corners belong to the rows above, so the columns start one pixel in and stop one pixel
    // short.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 != r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return CLR_INVALID;
    Canvas canvas = context->canvas();
    if (!canvas.SetPixel(x, y, colour))
        return CLR_INVALID;
    // The result is the canvas's nearest colour to the one asked for, which can differ from it.
    return canvas.Nearest(colour);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return CLR_INVALID;
    COLORREF colour;
    // The variable is read only if Pixel succeeded, as it has no value before.
    return context->canvas().Pixel(x, y, &colour) ? colour : CLR_INVALID;
}

} // namespace ce
