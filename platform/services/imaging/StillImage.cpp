/*
 * Keeps one decoded picture, reports its size and format, and draws it scaled into a device
 * context. The constructor looks through the alpha bytes once, and the flag it sets decides both
 * the reported pixel format and whether Draw must first fetch what the DC holds. Draw composes in
 * a temporary section and copies the finished result back in one step, leaving the stored picture
 * unchanged.
 */
#include "platform/services/imaging/StillImage.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cmath>

namespace ce {

namespace {

constexpr BYTE kOpaque = 255;
constexpr double kHundredthsOfMmPerInch = 2540.0;

// A memory DC holding a fresh 24-bit section, both released at the end of the scope.
class Scratch {
  public:
    Scratch(HDC reference, int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A positive height makes the section bottom-up: its first row in memory is the lowest on
        // screen, which Draw allows for when it addresses rows.
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_section = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, HANDLE{}, 0);
        m_bits = static_cast<BYTE*>(bits);
        m_dc = CreateCompatibleDC(reference);
        if (m_section && m_dc)
            m_previous = SelectObject(m_dc, m_section);
    }
    ~Scratch() {
        // The old bitmap goes back in first, because GDI does not delete a bitmap that is still
        // selected into a DC.
        if (m_previous)
            SelectObject(m_dc, m_previous);
        if (m_dc)
            DeleteDC(m_dc);
        if (m_section)
            DeleteObject(m_section);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Needs both: the section has memory to write to, and it is selected into the DC, so that
    // BitBlt reaches the same pixels.
    bool ok() const { return m_bits && m_previous; }
    HDC dc() const { return m_dc; }
    BYTE* bits() const { return m_bits; }

  private:
    HBITMAP m_section;
    HDC m_dc;
    HGDIOBJ m_previous;
    BYTE* m_bits = nullptr;
};

// Weighted average in 255ths; adding 127 before the division rounds to the nearest value. With
// over 200, under 100 and alpha 128: 25600 + 12700 + 127 = 38427, and 38427 / 255 gives 150. Alpha
// 255 gives `over` exactly, alpha 0 gives `under`.
BYTE Blend(BYTE over, BYTE under, BYTE alpha) {
    return static_cast<BYTE>((over * alpha + under * (kOpaque - alpha) + kOpaque / 2) / kOpaque);
}

} // namespace

StillImage::StillImage(DecodedImage picture) : m_picture(std::move(picture)) {
    // Index 3 is the first pixel's alpha byte; a single value below 255 settles the answer.
    for (std::size_t i = 3; i < m_picture.pixels.size(); i += DecodedImage::kBytesPerPixel)
        if (m_picture.pixels[i] != kOpaque) {
            m_hasAlpha = true;
            break;
        }
}

HRESULT StillImage::GetImageInfo(ImageInfo* info) {
    if (!info)
        return E_POINTER;
    info->PixelFormat = m_hasAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    info->Width = static_cast<UINT>(m_picture.width);
    info->Height = static_cast<UINT>(m_picture.height);
    info->Xdpi = kDotsPerInch;
    info->Ydpi = kDotsPerInch;
    info->Flags = m_hasAlpha ? ImageFlagsHasAlpha : 0;
    return S_OK;
}

HRESULT StillImage::GetPhysicalDimension(SIZE* size) {
    if (!size)
        return E_POINTER;
    // 96 pixels are one inch, so a width of 96 gives 2540 and a width of 48 gives 1270.
    size->cx = static_cast<LONG>(std::lround(m_picture.width * kHundredthsOfMmPerInch / kDotsPerInch));
    size->cy = static_cast<LONG>(std::lround(m_picture.height * kHundredthsOfMmPerInch / kDotsPerInch));
    return S_OK;
}

HRESULT StillImage::Draw(HDC dc, const RECT* destination, const RECT* source) {
    if (!dc || !destination)
        return E_INVALIDARG;
    if (source)
        return E_NOTIMPL;
    // Widened before subtracting, so edges far apart cannot overflow. SizeAllowed then refuses
    // empty, inverted and oversized rectangles.
    const long long width = static_cast<long long>(destination->right) - destination->left;
    const long long height = static_cast<long long>(destination->bottom) - destination->top;
    if (!DecodedImage::SizeAllowed(width, height))
        return E_INVALIDARG;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);

    // The picture is composed in a section of the destination's size: what the DC holds there first,
    // so transparent pixels keep it, then the picture over it, then the section back into the DC.
    Scratch scratch(dc, w, h);
    if (!scratch.ok())
        return E_OUTOFMEMORY;
    // An opaque picture replaces every pixel of the section, so the copy from the DC is needed
    // only when some alpha is below 255.
    if (m_hasAlpha && !BitBlt(scratch.dc(), 0, 0, w, h, dc, destination->left, destination->top, SRCCOPY))
        return E_FAIL;
    const int stride = Surface::StrideFor(w);
    for (int y = 0; y < h; ++y) {
        // Rounds down to a source row: a picture 100 rows high drawn 40 high takes row 97 for y =
        // 39. As y stays below h, the result stays below the picture's height.
        const int sy = static_cast<int>(static_cast<long long>(y) * m_picture.height / h);
        BYTE* out = scratch.bits() + static_cast<std::size_t>(h - 1 - y) * stride; // bottom-up
        for (int x = 0; x < w; ++x, out += Surface::kBytesPerPixel) {
            const int sx = static_cast<int>(static_cast<long long>(x) * m_picture.width / w);
            const BYTE* p = m_picture.pixel(sx, sy);
            out[0] = Blend(p[0], out[0], p[3]);
            out[1] = Blend(p[1], out[1], p[3]);
            out[2] = Blend(p[2], out[2], p[3]);
        }
    }
    if (!BitBlt(dc, destination->left, destination->top, w, h, scratch.dc(), 0, 0, SRCCOPY))
        return E_FAIL;
    return S_OK;
}

} // namespace ce
