/*
 * Blends a masked picture into the background's own bits with integer arithmetic, over the area
 * that both bitmaps cover from their first row and column.
 */
#include "support/MaskBlend.h"

#include <algorithm>

namespace support {

namespace {

constexpr int kOpaque = 255;
constexpr int kBytesPerPixel = 3;

} // namespace

std::uint8_t BlendChannel(std::uint8_t picture, std::uint8_t background, std::uint8_t mask) {
    // With picture 200, background 100 and mask 128 this is 51000 − 155 × 127 = 31315, and the
    // shift gives 122. Shifting divides by 256, not 255, so a full 255 comes out as 254.
    const int value = picture * kOpaque - (kOpaque - background) * (kOpaque - mask);
    return static_cast<std::uint8_t>(std::max(0, value) >> 8);
}

void BlendWithMask(BitmapBits background, const BitmapBits& picture, std::span<const std::uint8_t> mask) {
    const int width = std::min(background.width, picture.width);
    const int height = std::min(background.height, picture.height);
    // The mask is measured against the whole picture, not the clipped area, because its rows
    // advance by the picture's width.
    if (width <= 0 || height <= 0 || mask.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = background.bits + static_cast<std::ptrdiff_t>(row) * background.stride;
        const std::uint8_t* in = picture.bits + static_cast<std::ptrdiff_t>(row) * picture.stride;
        const std::uint8_t* m = mask.data() + static_cast<std::size_t>(row) * picture.width;
        for (int col = 0; col < width; ++col) {
            const std::uint8_t value = m[col];
            // A transparent pixel keeps the background as it is.
            if (value == 0)
                continue;
            for (int c = 0; c < kBytesPerPixel; ++c) {
                std::uint8_t& b = out[col * kBytesPerPixel + c];
                b = BlendChannel(in[col * kBytesPerPixel + c], b, value);
            }
        }
    }
}

} // namespace support
