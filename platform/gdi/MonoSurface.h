#pragma once
// A 1-bit picture, as the platform's monochrome bitmaps are: one bit per pixel, the leftmost pixel in
// the highest bit, rows top-down and padded to whole 16-bit words, 1 meaning white and 0 black. Icon
// masks and the bitmap of a fresh memory DC are of this kind.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <vector>

namespace ce {

class MonoSurface {
public:
    static constexpr int kRowAlignmentBits = 16;
    static constexpr COLORREF kWhite = 0x00FFFFFF;
    static constexpr COLORREF kBlack = 0x00000000;

    // An all-black picture.
    MonoSurface(int width, int height);

    static constexpr int StrideFor(int width) {
        return (width + kRowAlignmentBits - 1) / kRowAlignmentBits * (kRowAlignmentBits / 8);
    }
    // The nearer of black and white, which is what a colour becomes when it is drawn on this picture.
    static constexpr bool IsWhite(COLORREF colour) {
        return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) >= kWhiteThreshold;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    std::vector<BYTE>& bytes() { return m_bits; }
    const std::vector<BYTE>& bytes() const { return m_bits; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Unchecked: the caller keeps x and y inside the picture.
    bool bit(int x, int y) const { return (m_bits[index(x, y)] & mask(x)) != 0; }
    void set_bit(int x, int y, bool white) {
        if (white)
            m_bits[index(x, y)] |= mask(x);
        else
            m_bits[index(x, y)] &= static_cast<BYTE>(~mask(x));
    }
    COLORREF pixel(int x, int y) const { return bit(x, y) ? kWhite : kBlack; }
    void set_pixel(int x, int y, COLORREF colour) { set_bit(x, y, IsWhite(colour)); }
    void Fill(bool white);

    bool operator==(const MonoSurface&) const = default;

private:
    static constexpr int kWhiteThreshold = 3 * 128;
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * m_stride + x / 8; }
    static BYTE mask(int x) { return static_cast<BYTE>(0x80 >> (x % 8)); }

    int m_width;
    int m_height;
    int m_stride;
    std::vector<BYTE> m_bits;
};

} // namespace ce
