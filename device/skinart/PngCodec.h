#pragma once
// PNG files on the host side, for the skin tools: read any PNG into 8-bit RGBA, write RGB or RGBA.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace travona::skinart {

// Top-down rows of R, G, B, A bytes.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool has_alpha = false; // the file carried an alpha channel or a transparency chunk

    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Nothing, with a reason in *error, when the bytes are not a PNG that libpng can read.
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error);

enum class PngChannels { Rgb, Rgba };
std::vector<std::uint8_t> EncodePng(const RgbaImage& image, PngChannels channels);

} // namespace travona::skinart
