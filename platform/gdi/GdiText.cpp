// Fonts and text.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/TextLayout.h"
#include "platform/user/Rect.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>

namespace ce {

namespace {

constexpr BYTE kProportionalTrueType = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
constexpr WCHAR kFirstChar = 0x20;
constexpr WCHAR kLastChar = 0xFFFC;
constexpr WCHAR kDefaultChar = 0x1F;
constexpr WCHAR kBreakChar = 0x20;
constexpr LONG kAspect = 96;

// Text placed further out than this is off every surface; positions are held to it so that the sums
// of a box's edges, line heights and advances stay far from int overflow.
constexpr std::int64_t kFarthestPosition = std::int64_t{1} << 28;

// Takes 64 bits because callers widen before they add or multiply: the sum is exact when it
// arrives and only then cut to ±268,435,456. Two held values still add up to at most 2^29, which
// fits an int.
int Held(std::int64_t value) {
    return static_cast<int>(std::clamp(value, -kFarthestPosition, kFarthestPosition));
}

// Counts are in UTF-16 units. A negative count means the text runs to its terminating zero, so
// callers for which a negative count is an error must refuse it before coming here.
std::u16string_view TextOf(LPCWSTR text, int count) {
    if (!text)
        return {};
    if (count < 0)
        return std::u16string_view(text);
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

// `dx` is borrowed: the array behind it must outlive the drawing. Both it and a non-empty
// `underlined` are indexed by glyph, so they need an entry for each character of `text`, not for
// each UTF-16 unit.
struct Run {
    std::u32string text;
    std::vector<bool> underlined; // per character, or empty
    const int* dx = nullptr;      // per character, or null
};

// Draws `run` with its cell's top-left at (x, y); returns the run's width.
int DrawRun(Canvas& canvas, const DeviceContext::State& state, int x, int y, const Run& run) {
    Font& font = *state.font;
    FontStrike& strike = *font.strike();
    const FontMetrics& m = strike.metrics();
    // A 1-bit canvas cannot hold partly covered pixels, so its glyphs are asked for with
    // thresholded edges.
    const GlyphRendering rendering = canvas.mono() ? GlyphRendering::Threshold : font.rendering();
    const std::vector<Glyph> glyphs = strike.Glyphs(run.text, rendering);
    const POINT origin = canvas.origin();
    const int baseline = y + m.ascent;
    int pen = x;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Given spacing replaces the glyph's own advance; it is not added to it.
        const int advance = run.dx ? run.dx[i] : glyphs[i].advance;
        // A glyph without a bitmap draws nothing but still gets its underline and moves the pen.
        if (const auto& bitmap = glyphs[i].bitmap) {
            // BlendMap is handed positions with the canvas origin already added, while the Fill
            // calls below pass them without it; mixing the two would shift underlines against
            // their glyphs.
            const int left = origin.x + pen + bitmap->left;
            const int top = origin.y + baseline - bitmap->top;
            canvas.BlendMap(left, top, bitmap->width, bitmap->rows, bitmap->coverage.data(),
                            state.text_colour);
        }
        if (!run.underlined.empty() && run.underlined[i])
            canvas.Fill(RECT{pen, baseline + m.underline_offset, pen + advance,
                             baseline + m.underline_offset + m.underline_thickness},
                        state.text_colour);
        pen += advance;
    }
    // An underlined font gets one unbroken line from the start to the final pen position, so this
    // has to follow the loop.
    if (font.underlined())
        canvas.Fill(RECT{x, baseline + m.underline_offset, pen,
                         baseline + m.underline_offset + m.underline_thickness},
                    state.text_colour);
    return pen - x;
}

// `dx` must already be folded to one entry per character, since text.size() entries are read from
// it.
int RunWidth(FontStrike& strike, const std::u32string& text, const int* dx) {
    if (dx)
        return std::accumulate(dx, dx + text.size(), 0);
    const std::vector<int> advances = strike.Advances(text);
    return std::accumulate(advances.begin(), advances.end(), 0);
}

// The per-character spacing of ExtTextOut is given per UTF-16 unit; a surrogate pair takes the sum.
std::vector<int> SpacingPerCharacter(std::u16string_view text, const int* dx) {
    // With "A" followed by a surrogate pair and dx {7, 5, 4}, the result is {7, 9}. An unpaired
    // surrogate keeps an entry of its own, so the entries match the decoded text as long as Decode
    // yields one character for it too.
    std::vector<int> spacing;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        spacing.push_back(pair ? dx[i] + dx[i + 1] : dx[i]);
        if (pair)
            ++i;
    }
    return spacing;
}

// Gives null both for an unknown handle and for a DC without a font, so callers need one test
// before they use the font.
std::shared_ptr<DeviceContext> TextDc(HDC dc) {
    auto context = CurrentGdi().Dc(dc);
    return context && context->font().object ? context : nullptr;
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font)
        return HFONT{};
    auto& gdi = CurrentGdi();
    LOGFONT copy = *font;
    // The caller may have filled the whole array; ending the copy here keeps the name bounded
    // without touching the caller's struct.
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    return gdi.Add(std::make_shared<Font>(copy, gdi.fonts().Strike(copy)));
}

BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count) {
    // Without this test a count of -1 would pass through UINT and back to int, and TextOf would
    // read up to the terminator.
    if (count < 0)
        return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const int* dx) {
    auto context = TextDc(dc);
    // Null text with a count of 0 is accepted, so a call can be made just to fill the rectangle.
    if (!context || (!text && count > 0))
        return FALSE;
    DeviceContext::State state = context->Snapshot();
    // Painted before the text, which would otherwise be covered.
    if ((options & ETO_OPAQUE) && rect)
        state.canvas.Fill(*rect, state.background_colour);
    Canvas canvas = (options & ETO_CLIPPED) && rect ? state.canvas.Narrowed(*rect) : state.canvas;
    const std::u16string_view units = TextOf(text, static_cast<int>(count));
    // Declared outside the branch because run.dx points into it until DrawRun is done.
    std::vector<int> spacing;
    Run run{TextLayout::Decode(units)};
    if (dx) {
        spacing = SpacingPerCharacter(units, dx);
        run.dx = spacing.data();
    }
    FontStrike& strike = *state.font->strike();
    // The background covers the run's own cell, whether or not a rectangle was given: at x = 10
    // with advances 6 and 7 it spans 10 to 23.
    if (state.background_mode == OPAQUE)
        canvas.Fill(RECT{x, y, x + RunWidth(strike, run.text, run.dx), y + strike.metrics().height},
                    state.background_colour);
    DrawRun(canvas, state, x, y, run);
    return TRUE;
}

int DrawText(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    auto context = TextDc(dc);
    if (!context || !rect)
        return 0;
    const std::u16string_view units = TextOf(text, count);
    DeviceContext::State state = context->Snapshot();
    FontStrike& strike = *state.font->strike();
    const FontMetrics& m = strike.metrics();
    const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);
    const RECT box{Held(rect->left), Held(rect->top), Held(rect->right), Held(rect->bottom)};
    // Lines are measured with the same strike that later draws them, so alignment and background
    // widths are based on the font in use.
    const TextLayout layout(units, format, box.right - box.left,
                            [&strike](std::u32string_view s) { return strike.Advances(s); });
    const int total = Held(std::int64_t{lineHeight} * static_cast<std::int64_t>(layout.lines().size()));
    // Measuring changes only the right and bottom edges and returns before anything is drawn.
    if (format & DT_CALCRECT) {
        rect->right = Held(std::int64_t{box.left} + layout.width());
        rect->bottom = Held(std::int64_t{box.top} + total);
        return total;
    }
    int y = box.top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single lines only, and centring wins over bottom. For a
        // box from 10 to 50 and a line height of 16, y = (60 - 16) / 2 = 22, leaving 12 above and
        // below.
        if (format & DT_VCENTER)
            y = (box.top + box.bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - lineHeight;
    }
    // Kept because y moves on with each line, while the return value needs the starting position.
    const int first = y;
    Canvas canvas = (format & DT_NOCLIP) ? state.canvas : state.canvas.Narrowed(box);
    for (const TextLine& line : layout.lines()) {
        int x = box.left;
        if (format & DT_CENTER)
            x = Held(box.left + (std::int64_t{box.right} - box.left - line.width) / 2);
        else if (format & DT_RIGHT)
            x = Held(std::int64_t{box.right} - line.width);
        // Uses the font height rather than lineHeight, so external leading between lines is left
        // unpainted.
        if (state.background_mode == OPAQUE)
            canvas.Fill(RECT{x, y, Held(std::int64_t{x} + line.width), Held(std::int64_t{y} + m.height)},
                        state.background_colour);
        DrawRun(canvas, state, x, y, Run{line.text, line.underlined});
        y = Held(std::int64_t{y} + lineHeight);
    }
    // For a line placed lower in the box the result is the distance from the box's top to the
    // text's bottom: 22 + 16 - 10 = 28 in the example above.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return Held(std::int64_t{first} + total - box.top);
    return total;
}

BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size) {
    auto context = TextDc(dc);
    // A negative count is refused here, since TextOf would take it as zero-terminated text.
    if (!context || !size || count < 0 || (!text && count > 0))
        return FALSE;
    FontStrike& strike = *context->font().object->strike();
    size->cx = RunWidth(strike, TextLayout::Decode(TextOf(text, count)), nullptr);
    size->cy = strike.metrics().height;
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
    auto context = TextDc(dc);
    if (!context || !size || count < 0 || (!text && count > 0))
        return FALSE;
    FontStrike& strike = *context->font().object->strike();
    const std::u32string chars = TextLayout::Decode(TextOf(text, count));
    const std::vector<int> advances = strike.Advances(chars);
    // Extents are reported per UTF-16 unit; both units of a surrogate pair end where its glyph ends.
    constexpr char32_t kLastSingleUnit = 0xFFFF;
    int extent = 0;
    int fitting = 0;
    std::size_t unit = 0;
    // With advances 7 for a single unit and 12 for a surrogate pair, dx becomes {7, 19, 19}, and a
    // maxExtent of 10 gives a fit of 1. Both units of a pair see the same extent, so a fit never
    // splits one. The loop does not stop at maxExtent: dx needs room for `count` entries, and the
    // size covers the whole text.
    for (std::size_t c = 0; c < chars.size(); ++c) {
        extent += advances[c];
        const int units = chars[c] > kLastSingleUnit ? 2 : 1;
        for (int k = 0; k < units; ++k, ++unit) {
            if (dx)
                dx[unit] = extent;
            if (extent <= maxExtent)
                ++fitting;
        }
    }
    if (fit)
        *fit = fitting;
    size->cx = extent;
    size->cy = strike.metrics().height;
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    auto context = TextDc(dc);
    if (!context || !metrics)
        return FALSE;
    const Font& font = *context->font().object;
    const FontMetrics& m = font.strike()->metrics();
    TEXTMETRIC tm;
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internal_leading;
    tm.tmExternalLeading = m.external_leading;
    tm.tmAveCharWidth = m.average_width;
    tm.tmMaxCharWidth = m.max_width;
    // Reports the strike's bold flag as one of two weights, not the weight asked for in the
    // LOGFONT.
    tm.tmWeight = font.strike()->key().bold ? FW_BOLD : FW_NORMAL;
    tm.tmDigitizedAspectX = kAspect;
    tm.tmDigitizedAspectY = kAspect;
    tm.tmFirstChar = kFirstChar;
    tm.tmLastChar = kLastChar;
    tm.tmDefaultChar = kDefaultChar;
    tm.tmBreakChar = kBreakChar;
    tm.tmItalic = font.log_font().lfItalic ? 1 : 0;
    tm.tmUnderlined = font.underlined() ? 1 : 0;
    tm.tmStruckOut = font.log_font().lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = kProportionalTrueType;
    tm.tmCharSet = ANSI_CHARSET;
    *metrics = tm;
    return TRUE;
}

} // namespace ce
