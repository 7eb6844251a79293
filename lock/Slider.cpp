#include "lock/Slider.h"

#include "lock/Elements.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string_view>

namespace lockveil {

namespace {

constexpr std::u16string_view kCaption = u"slide to unlock";
constexpr int kCaptionHeight = 18; // a cell height, times the scale factor
constexpr std::uint32_t kCaptionKeyColour = 0xFF00FF;
constexpr std::uint8_t kKeyRed = 0xFF, kKeyGreen = 0x00, kKeyBlue = 0xFF;
constexpr ce::COLORREF kCaptionColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr int kCaptionMargin = 5;  // between knob and caption, and at the strip's right end; scaled
constexpr int kGlideStep = 10;     // pixels per glide tick, scaled
constexpr int kRestFade = 50;      // the caption at rest shows at about half strength
constexpr int kFullFade = 100;
constexpr int kBytesPerPixel = 3;

// The slider's places, from the strip (right and bottom inside) and the knob picture.
struct Geometry {
    int left, top, right, bottom;
    int knob_width, knob_height;
    int caption_left, caption_right; // both inside
};

Geometry Measure(LockSkin& skin) {
    const ce::RECT& strip = skin[ELEMENT_SLIDEBAR];
    const support::SkinImage* knob = skin.Picture(IMAGE_KNOB);
    const int s = skin.scale();
    Geometry g{strip.left, strip.top, strip.right, strip.bottom, knob ? knob->width() : 0,
               knob ? knob->height() : 0, 0, 0};
    g.caption_left = g.left + g.knob_width + kCaptionMargin * s;
    g.caption_right = g.right - kCaptionMargin * s;
    return g;
}

// A window DC for one drawing step.
class WindowDC {
public:
    explicit WindowDC(ce::HWND window) : m_window(window), m_dc(ce::GetDC(window)) {}
    ~WindowDC() {
        if (m_dc)
            ce::ReleaseDC(m_window, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ce::HDC get() const { return m_dc; }

private:
    ce::HWND m_window;
    ce::HDC m_dc;
};

// A memory DC with its own bitmap, both deleted at the end of the step.
class ScratchBitmap {
public:
    ScratchBitmap(ce::HDC compatible, int width, int height)
        : m_dc(ce::CreateCompatibleDC(compatible)), m_bitmap(ce::CreateCompatibleBitmap(compatible, width, height)) {
        if (m_dc && m_bitmap)
            m_previous = ce::SelectObject(m_dc, m_bitmap);
    }
    ~ScratchBitmap() {
        if (m_dc && m_bitmap)
            ce::SelectObject(m_dc, m_previous);
        if (m_bitmap)
            ce::DeleteObject(m_bitmap);
        if (m_dc)
            ce::DeleteDC(m_dc);
    }
    ScratchBitmap(const ScratchBitmap&) = delete;
    ScratchBitmap& operator=(const ScratchBitmap&) = delete;
    explicit operator bool() const { return m_dc && m_bitmap; }
    ce::HDC dc() const { return m_dc; }

private:
    ce::HDC m_dc;
    ce::HBITMAP m_bitmap;
    ce::HGDIOBJ m_previous;
};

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
    const WindowDC dc(window);
    if (dc.get())
        DrawSlider(dc.get(), start, target, fromLeft);
}

void Slider::DrawSlider(ce::HDC dc, int start, int target, bool fromLeft) {
    support::SkinImage* knob = m_skin.Picture(IMAGE_KNOB);
    if (!knob || !m_snapshot.has_bitmap())
        return;
    const Geometry g = Measure(m_skin);
    const int s = m_skin.scale();
    const int width = m_snapshot.width();
    const int height = m_snapshot.height();
    ScratchBitmap strip(dc, width, height);
    if (!strip)
        return;
    ce::BitBlt(strip.dc(), 0, 0, width, height, m_snapshot.GetDC(), 0, 0, ce::SRCCOPY);

    const int d = std::min(travel(), target - start);
    int x = fromLeft ? g.left + d : start + d;
    if (x < g.left)
        x = g.left;
    m_knob = x;

    // The caption is drawn on the key colour, which the composition then replaces by the strip.
    support::SkinImage caption;
    const int captionWidth = g.caption_right - g.caption_left + 1;
    const int captionHeight = g.bottom - g.top + 1;
    if (caption.CreateBlank(captionWidth, captionHeight, dc)) {
        for (int row = 0; row < captionHeight; ++row)
            for (int col = 0; col < captionWidth; ++col) {
                std::uint8_t* p = caption.bits() + row * caption.stride() + col * kBytesPerPixel;
                p[0] = static_cast<std::uint8_t>(kCaptionKeyColour & 0xFF);
                p[1] = static_cast<std::uint8_t>((kCaptionKeyColour >> 8) & 0xFF);
                p[2] = static_cast<std::uint8_t>((kCaptionKeyColour >> 16) & 0xFF);
            }
        if (const ce::HDC captionDc = caption.GetDC()) {
            const SkinFont font(captionDc, kCaptionHeight * s, ce::FW_BOLD, ce::CLEARTYPE_QUALITY);
            // Centred both ways; the platform centres vertically only a single line.
            DrawBoxText(captionDc, kCaption, ce::RECT{0, 0, captionWidth, captionHeight},
                        ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE, kCaptionColour);
        }
        ComposeCaption(caption, g.caption_left, FadePercent(x, g.left, width));
        ce::BitBlt(strip.dc(), g.caption_left, 0, captionWidth, captionHeight, caption.GetDC(), 0, 0, ce::SRCCOPY);
    }

    ce::TransparentImage(strip.dc(), x, 0, knob->width(), knob->height(), knob->GetDC(), 0, 0, knob->width(),
                         knob->height(), TopLeftColour(*knob));
    ce::BitBlt(dc, 0, g.top, width, height, strip.dc(), 0, 0, ce::SRCCOPY);
}

void Slider::ComposeCaption(support::SkinImage& caption, int captionLeft, int fade) const {
    const int weight = (kFullFade - fade) * 255 / kFullFade;
    const int rows = std::min(caption.height(), m_snapshot.height());
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* text = caption.bits() + row * caption.stride();
        const std::uint8_t* under = m_snapshot.bits() + row * m_snapshot.stride();
        for (int col = 0; col < caption.width(); ++col) {
            const int at = captionLeft + col;
            if (at < 0 || at >= m_snapshot.width())
                continue;
            std::uint8_t* t = text + col * kBytesPerPixel;
            const std::uint8_t* b = under + at * kBytesPerPixel;
            if (t[0] == kKeyBlue && t[1] == kKeyGreen && t[2] == kKeyRed) {
                t[0] = b[0];
                t[1] = b[1];
                t[2] = b[2];
                continue;
            }
            for (int c = 0; c < kBytesPerPixel; ++c)
                t[c] = static_cast<std::uint8_t>((b[c] * (255 - weight) + t[c] * weight) >> 8);
        }
    }
}

} // namespace lockveil
