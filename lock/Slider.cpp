#include "lock/Slider.h"

#include "lock/Elements.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"
#include "support/WindowDC.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace lockveil {

namespace {

constexpr std::u16string_view kCaption = u"slide to unlock";
constexpr int kCaptionHeight = 18; // a cell height, times the scale factor
constexpr ce::COLORREF kCaptionColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr int kCaptionMargin = 5; // between knob and caption, and at the strip's right end; scaled
constexpr int kGlideStep = 10;    // pixels per glide tick, scaled
constexpr int kRestFade = 50;     // the caption at rest shows at about half strength
constexpr int kFullFade = 100;
constexpr int kBytesPerPixel = 3;

// The slider's places, from the strip (right and bottom inside) and the knob picture.
struct Geometry {
    int left = 0, top = 0, right = 0, bottom = 0;
    int knob_width = 0, knob_height = 0;
    int caption_left = 0, caption_right = 0; // both inside
};

Geometry Measure(LockSkin& skin) {
    const ce::RECT& strip = skin[ELEMENT_SLIDEBAR];
    const support::SkinImage* knob = skin.Picture(IMAGE_KNOB);
    const int margin = kCaptionMargin * skin.scale();
    Geometry g;
    g.left = strip.left;
    g.top = strip.top;
    g.right = strip.right;
    g.bottom = strip.bottom;
    g.knob_width = knob ? knob->width() : 0;
    g.knob_height = knob ? knob->height() : 0;
    g.caption_left = g.left + g.knob_width + margin;
    g.caption_right = g.right - margin;
    return g;
}


} // namespace

int Slider::travel() const {
    const Geometry g = Measure(m_skin);
    return g.right - g.knob_width - g.left;
}

int Slider::FadePercent(int knob, int left, int clientWidth) {
    const int half = clientWidth / 2;
    int fade = kFullFade;
    if (knob <= half)
        // A strip that starts at the middle has no room to fade in; its knob at rest shows the
        // caption as any resting knob does.
        fade = half > left ? (knob - left) * kFullFade / (half - left) : 0;
    return std::min(fade + kRestFade, kFullFade);
}

bool Slider::OnPress(ce::HWND window, int x, int y) {
    const Geometry g = Measure(m_skin);
    const bool onKnob = x >= g.left && x < g.left + g.knob_width && y >= g.top && y < g.top + g.knob_height;
    if (!onKnob || m_returning)
        return false;
    m_dragging = true;
    m_origin = ce::POINT{x, y};
    DrawOnWindow(window, x, x, true);
    return true;
}

bool Slider::OnMove(ce::HWND window, int x, int) {
    if (!m_dragging || m_returning)
        return false;
    DrawOnWindow(window, m_origin.x, x, true);
    if (!m_snapshot.has_bitmap() || !m_skin.Picture(IMAGE_KNOB) || x - m_origin.x <= travel())
        return false;
    const Geometry g = Measure(m_skin);
    m_knob = g.left;
    m_origin = ce::POINT{g.left, g.top};
    m_dragging = false;
    m_returning = false;
    return true;
}

bool Slider::OnRelease() {
    if (!m_dragging || m_returning)
        return false;
    m_dragging = false;
    m_returning = true;
    return true;
}

bool Slider::SlideBackTick(ce::HWND window) {
    const Geometry g = Measure(m_skin);
    bool finished = false;
    if (m_knob <= g.left) {
        m_returning = false;
        finished = true;
    }
    DrawOnWindow(window, m_knob, m_knob - kGlideStep * m_skin.scale(), false);
    return finished;
}

void Slider::Reset() {
    m_dragging = false;
    m_returning = false;
}

void Slider::Paint(ce::HDC backBuffer, int clientWidth) {
    const Geometry g = Measure(m_skin);
    if (!m_snapshot.has_bitmap())
        m_snapshot.CaptureFrom(backBuffer, 0, g.top, clientWidth - 1, g.bottom);
    DrawSlider(backBuffer, g.left, m_dragging || m_returning ? m_knob : g.left, true);
}

void Slider::DrawOnWindow(ce::HWND window, int start, int target, bool fromLeft) {
    const support::WindowDC dc(window);
    if (dc.get())
        DrawSlider(dc.get(), start, target, fromLeft);
}

void Slider::FreeSnapshot() {
    m_snapshot.FreeBitmap();
    m_captionPixels.reset();
    m_knobRuns.reset();
    m_strip.FreeBitmap();
    m_stripKnob.reset();
}

void Slider::DrawSlider(ce::HDC dc, int start, int target, bool fromLeft) {
    if (!m_skin.Picture(IMAGE_KNOB) || !m_snapshot.has_bitmap())
        return;
    const Geometry g = Measure(m_skin);
    const int d = std::min(travel(), target - start);
    int x = fromLeft ? g.left + d : start + d;
    if (x < g.left)
        x = g.left;
    m_knob = x;
    if (m_stripKnob != x && !ComposeStrip(dc, x))
        return;
    ce::BitBlt(dc, 0, g.top, m_strip.width(), m_strip.height(), m_strip.GetDC(), 0, 0, ce::SRCCOPY);
}

bool Slider::ComposeStrip(ce::HDC dc, int knobX) {
    m_stripKnob.reset();
    if (!m_strip.has_bitmap() && !m_strip.CreateBlank(m_snapshot.width(), m_snapshot.height(), dc))
        return false;
    // Strip and snapshot are bitmaps of one size, so their rows are alike.
    std::memcpy(m_strip.bits(), m_snapshot.bits(),
                static_cast<std::size_t>(m_strip.stride()) * static_cast<std::size_t>(m_strip.height()));
    if (MeasureCaption(dc))
        BlendCaption(FadePercent(knobX, Measure(m_skin).left, m_snapshot.width()));
    MeasureKnob();
    PutKnob(knobX);
    m_stripKnob = knobX;
    return true;
}

// The caption is drawn once, white on black, so that each channel of a pixel says how much of it the
// text covers; only the pixels it touches are kept. Blending by that coverage lays the smoothed edges
// over the strip as they are, where blending a caption drawn on a key colour would tint them.
bool Slider::MeasureCaption(ce::HDC dc) {
    if (m_captionPixels)
        return true;
    const Geometry g = Measure(m_skin);
    const std::int64_t wide = std::int64_t{g.caption_right} - g.caption_left + 1;
    const int height = m_snapshot.height();
    support::SkinImage text;
    if (wide <= 0 || wide > support::kMaxPictureSide || !text.CreateBlank(static_cast<int>(wide), height, dc))
        return false;
    const int width = text.width();
    std::memset(text.bits(), 0, static_cast<std::size_t>(text.stride()) * static_cast<std::size_t>(height));
    const ce::HDC textDc = text.GetDC();
    if (!textDc)
        return false;
    {
        const SkinFont font(textDc, kCaptionHeight * m_skin.scale(), ce::FW_BOLD, ce::CLEARTYPE_QUALITY);
        // Centred both ways; the platform centres vertically only a single line.
        DrawBoxText(textDc, kCaption, ce::RECT{0, 0, width, height},
                    ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE, kCaptionColour);
    }
    std::vector<CaptionPixel> pixels;
    // Only the columns over the strip count; the others would fall outside it.
    const int first = std::max(0, -g.caption_left);
    const int last =
        static_cast<int>(std::min<std::int64_t>(width, std::int64_t{m_strip.width()} - g.caption_left));
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in = text.bits() + static_cast<std::ptrdiff_t>(row) * text.stride();
        for (int col = first; col < last; ++col) {
            const std::uint8_t* p = in + col * kBytesPerPixel;
            if ((p[0] | p[1] | p[2]) == 0)
                continue;
            const auto offset =
                static_cast<std::uint32_t>(row * m_strip.stride() + (g.caption_left + col) * kBytesPerPixel);
            pixels.push_back(CaptionPixel{offset, {p[0], p[1], p[2]}});
        }
    }
    m_captionPixels = std::move(pixels);
    return true;
}

// The caption's weight w = (100 - fade) · 255 / 100, taken for each channel by the text's coverage c
// of it: the strip's b becomes (b · (255 - w·c/255) + 255 · w·c/255) >> 8, which for a pixel the text
// covers whole is the weighted mean of strip and white.
void Slider::BlendCaption(int fade) {
    const int weight = (kFullFade - fade) * 255 / kFullFade;
    if (weight <= 0)
        return;
    // Every step of a drag blends each of the caption's pixels again, so the weights of the 256
    // coverages are taken once a step, and a weight of 0 leaves its channel as it is without a branch
    // the processor cannot foresee.
    std::array<std::uint8_t, 256> weights;
    for (int c = 0; c < 256; ++c)
        weights[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(weight * c / 255);
    std::uint8_t* bits = m_strip.bits();
    for (const CaptionPixel& pixel : *m_captionPixels) {
        std::uint8_t* out = bits + pixel.offset;
        for (int c = 0; c < kBytesPerPixel; ++c) {
            const int w = weights[pixel.coverage[c]];
            const int blended = (out[c] * (255 - w) + 255 * w) >> 8;
            out[c] = static_cast<std::uint8_t>(w == 0 ? out[c] : blended);
        }
    }
}

// The knob is laid with its top-left pixel's colour left out, as a transparent blit does; its runs of
// other pixels are found once and copied row by row.
void Slider::MeasureKnob() {
    if (m_knobRuns)
        return;
    const support::SkinImage* knob = m_skin.Picture(IMAGE_KNOB);
    std::vector<KnobRun> runs;
    const ce::COLORREF key = TopLeftColour(*knob);
    const std::uint8_t keyPixel[kBytesPerPixel] = {ce::GetBValue(key), ce::GetGValue(key),
                                                   ce::GetRValue(key)};
    for (int row = 0; row < knob->height(); ++row) {
        const std::uint8_t* in =
            knob->bits() + static_cast<std::ptrdiff_t>(knob->height() - 1 - row) * knob->stride();
        int col = 0;
        while (col < knob->width()) {
            while (col < knob->width() &&
                   std::memcmp(in + col * kBytesPerPixel, keyPixel, kBytesPerPixel) == 0)
                ++col;
            const int first = col;
            while (col < knob->width() &&
                   std::memcmp(in + col * kBytesPerPixel, keyPixel, kBytesPerPixel) != 0)
                ++col;
            if (col > first)
                runs.push_back(KnobRun{row, first, col - first});
        }
    }
    m_knobRuns = std::move(runs);
}

void Slider::PutKnob(int knobX) {
    const support::SkinImage* knob = m_skin.Picture(IMAGE_KNOB);
    const int width = m_strip.width(), height = m_strip.height();
    for (const KnobRun& run : *m_knobRuns) {
        if (run.row >= height)
            break;
        // Clipped to the strip, as the blit would be.
        const std::int64_t from = std::max<std::int64_t>(std::int64_t{knobX} + run.first, 0);
        const std::int64_t to = std::min<std::int64_t>(std::int64_t{knobX} + run.first + run.length, width);
        if (from >= to)
            continue;
        const std::uint8_t* in = knob->bits() +
                                 static_cast<std::ptrdiff_t>(knob->height() - 1 - run.row) * knob->stride() +
                                 (from - knobX) * kBytesPerPixel;
        std::uint8_t* out = m_strip.bits() +
                            static_cast<std::ptrdiff_t>(height - 1 - run.row) * m_strip.stride() +
                            from * kBytesPerPixel;
        std::memcpy(out, in, static_cast<std::size_t>(to - from) * kBytesPerPixel);
    }
}

} // namespace lockveil
