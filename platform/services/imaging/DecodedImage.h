#pragma once
// A decoded picture: rows from the top, four bytes a pixel in blue, green, red, alpha order (alpha 255
// is opaque), no padding.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <vector>

namespace ce {

struct DecodedImage {
    // Larger pictures are refused before any pixel memory is taken, so a file that only claims a huge
    // size costs nothing.
    static constexpr int kMaxSide = 8192;
    static constexpr std::size_t kMaxPixels = 16u * 1024u * 1024u;
    static constexpr int kBytesPerPixel = 4;

    int width = 0;
    int height = 0;
    std::vector<BYTE> pixels;

    static bool SizeAllowed(long long width, long long height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMaxPixels;
    }
    const BYTE* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * kBytesPerPixel;
    }
};

} // namespace ce
