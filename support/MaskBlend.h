#pragma once
// The skin's mask blend, on the bits of two 24-bit bottom-up bitmaps of the same size. A picture with
// a mask carries its colours as laid on white; blending it over a background b with mask value m
// gives each channel max(0, p·255 − (255 − b)·(255 − m)) >> 8, which is the picture's own colour over
// white, the background where m is 0, and the plain picture where m is 255.

#include <cstdint>
#include <span>

namespace support {

struct BitmapBits {
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row
};

// `background` receives the result. The mask has width × height bytes, its rows bottom-up like the
// bitmaps' rows.
void BlendWithMask(BitmapBits background, const BitmapBits& picture, std::span<const std::uint8_t> mask);

std::uint8_t BlendChannel(std::uint8_t picture, std::uint8_t background, std::uint8_t mask);

} // namespace support
