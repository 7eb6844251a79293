#include "lock/Slider.h"

#include "lock/Elements.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"
#include "support/WindowDC.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string_view>

namespace lockveil {

namespace {

constexpr std::u16string_view kCaption = u"slide to unlock";
constexpr int kCaptionHeight = 18; // a cell height, times the scale factor
// The key colour 0xFF00FF.
constexpr std::uint8_t kKeyRed = 0xFF, kKeyGreen = 0x00, kKeyBlue = 0xFF;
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
    m_captionText.FreeBitmap();
    m_caption.FreeBitmap();
    m_captionFade = -1;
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
    support::SkinImage* knob = m_skin.Picture(IMAGE_KNOB);
    const Geometry g = Measure(m_skin);
    const int width = m_snapshot.width();
    const int height = m_snapshot.height();
    m_stripKnob.reset();
    if (!m_strip.has_bitmap() && !m_strip.CreateBlank(width, height, dc))
        return false;
    const ce::HDC strip = m_strip.GetDC();
    if (!strip)
        return false;
    ce::BitBlt(strip, 0, 0, width, height, m_snapshot.GetDC(), 0, 0, ce::SRCCOPY);

    const int captionWidth = g.caption_right - g.caption_left + 1;
    if (MakeCaptionText(dc, captionWidth, height)) {
        const int fade = FadePercent(knobX, g.left, width);
        if (fade != m_captionFade)
            ComposeCaption(g.caption_left, fade);
        if (m_captionFade == fade)
            ce::BitBlt(strip, g.caption_left, 0, m_caption.width(), m_caption.height(), m_caption.GetDC(), 0,
                       0, ce::SRCCOPY);
    }

    ce::TransparentImage(strip, knobX, 0, knob->width(), knob->height(), knob->GetDC(), 0, 0, knob->width(),
                         knob->height(), TopLeftColour(*knob));
    m_stripKnob = knobX;
    return true;
}

// The caption in white on the key colour, which the composition replaces by the strip behind it.
bool Slider::MakeCaptionText(ce::HDC dc, int width, int height) {
    if (m_captionText.has_bitmap())
        return true;
    if (!m_captionText.CreateBlank(width, height, dc))
        return false;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* p = m_captionText.bits() + row * m_captionText.stride();
        for (int col = 0; col < width; ++col, p += kBytesPerPixel) {
            p[0] = kKeyBlue;
            p[1] = kKeyGreen;
            p[2] = kKeyRed;
        }
    }
    const ce::HDC textDc = m_captionText.GetDC();
    if (!textDc)
        return false;
    const SkinFont font(textDc, kCaptionHeight * m_skin.scale(), ce::FW_BOLD, ce::CLEARTYPE_QUALITY);
    // Centred both ways; the platform centres vertically only a single line.
    DrawBoxText(textDc, kCaption, ce::RECT{0, 0, width, height},
                ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE, kCaptionColour);
    return true;
}

void Slider::ComposeCaption(int captionLeft, int fade) {
    const int width = m_captionText.width();
    const int height = std::min(m_captionText.height(), m_snapshot.height());
    if (!m_caption.has_bitmap() && !m_caption.CreateBlank(width, height, m_captionText.GetDC()))
        return;
    const int weight = (kFullFade - fade) * 255 / kFullFade;
    // Only the columns over the snapshot are composed; the others fall outside the strip when blitted.
    const int first = std::max(0, -captionLeft);
    const int last = std::min(width, m_snapshot.width() - captionLeft);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* text = m_captionText.bits() + row * m_captionText.stride();
        const std::uint8_t* under = m_snapshot.bits() + row * m_snapshot.stride();
        std::uint8_t* out = m_caption.bits() + row * m_caption.stride();
        for (int col = first; col < last; ++col) {
            const std::uint8_t* t = text + col * kBytesPerPixel;
            const std::uint8_t* b = under + (captionLeft + col) * kBytesPerPixel;
            std::uint8_t* o = out + col * kBytesPerPixel;
            if (t[0] == kKeyBlue && t[1] == kKeyGreen && t[2] == kKeyRed) {
                o[0] = b[0];
                o[1] = b[1];
                o[2] = b[2];
            } else {
                for (int c = 0; c < kBytesPerPixel; ++c)
                    o[c] = static_cast<std::uint8_t>((b[c] * (255 - weight) + t[c] * weight) >> 8);
            }
        }
    }
    m_captionFade = fade;
}

} // namespace lockveil
