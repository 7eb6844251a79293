/*
 * Sets up a device for each test and supplies the pictures, fonts and comparisons the drawing
 * tests share. The makers return memory DCs with a bitmap already selected, and the two readers go
 * through GetPixel, so they compare what the DC shows rather than raw bytes and padding.
 */
#include "tests/gdi/GdiFixture.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace gditest {

// The members build on one another in declaration order: the root directory, the device in it,
// then the scope that enters the device. They are torn down in reverse.
GdiTest::GdiTest()
    : m_device(ce::Device::Options{m_root.path(), ce::ClockMode::Manual, std::nullopt}), m_scope(m_device) {}

Paper GdiTest::MakePaper(int width, int height, ce::COLORREF fill) {
    ce::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(ce::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = ce::BI_RGB;
    Paper paper;
    void* bits = nullptr;
    paper.bitmap = ce::CreateDIBSection(ce::HDC{}, &info, ce::DIB_RGB_COLORS, &bits, ce::HANDLE{}, 0);
    paper.bits = static_cast<ce::BYTE*>(bits);
    paper.width = width;
    paper.height = height;
    paper.stride = ce::Surface::StrideFor(width);
    paper.dc = ce::CreateCompatibleDC(ce::HDC{});
    ce::SelectObject(paper.dc, paper.bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row `y` here counts from the bottom of the picture, which makes no difference for a
            // single colour. Padding bytes are not written.
            ce::BYTE* p = paper.bits + y * paper.stride + x * 3;
            p[0] = ce::GetBValue(fill);
            p[1] = ce::GetGValue(fill);
            p[2] = ce::GetRValue(fill);
        }
    return paper;
}

ce::HDC GdiTest::MakeMono(int width, int height, const ce::BYTE* bits) {
    // Declared outside the branch because `bits` may point into it until CreateBitmap has run.
    std::vector<ce::BYTE> white;
    if (!bits) {
        // Rows are rounded up to 16 bits: a width of 6 takes 2 bytes, 17 takes 4.
        white.assign(static_cast<std::size_t>((width + 15) / 16 * 2) * height, 0xFF);
        bits = white.data();
    }
    ce::HDC dc = ce::CreateCompatibleDC(ce::HDC{});
    ce::SelectObject(dc, ce::CreateBitmap(width, height, 1, 1, bits));
    return dc;
}

ce::HFONT GdiTest::MakeFont(ce::LONG height, ce::LONG weight, ce::BYTE quality) {
    ce::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = ce::FF_SWISS;
    const std::u16string face = u"Tahoma";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return ce::CreateFontIndirect(&lf);
}

std::string GdiTest::FirstDifference(const Paper& a, const Paper& b) {
    if (a.width != b.width || a.height != b.height)
        return "the sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const ce::COLORREF pa = ce::GetPixel(a.dc, x, y);
            const ce::COLORREF pb = ce::GetPixel(b.dc, x, y);
            if (pa != pb) {
                char text[80];
                // A COLORREF holds blue in its high byte and red in its low one, so pure red
                // prints as 0000FF.
                std::snprintf(text, sizeof text, "(%d, %d): %06X against %06X", x, y, pa, pb);
                return text;
            }
        }
    return {};
}

ce::RECT GdiTest::InkBounds(const Paper& paper, ce::COLORREF background) {
    // Starts inside out, so the first pixel found sets all four sides. Right and bottom are
    // exclusive: a lone pixel at (3, 2) gives {3, 2, 4, 3}, and a right side still 0 means nothing
    // was found.
    ce::RECT ink{paper.width, paper.height, 0, 0};
    for (int y = 0; y < paper.height; ++y)
        for (int x = 0; x < paper.width; ++x)
            if (ce::GetPixel(paper.dc, x, y) != background) {
                ink.left = std::min<ce::LONG>(ink.left, x);
                ink.top = std::min<ce::LONG>(ink.top, y);
                ink.right = std::max<ce::LONG>(ink.right, x + 1);
                ink.bottom = std::max<ce::LONG>(ink.bottom, y + 1);
            }
    if (ink.right == 0)
        return ce::RECT{};
    return ink;
}

} // namespace gditest
