#pragma once
// Decodes a pack's PNG data into 8-bit RGB rows with libpng, reading through a MemoryStream.
//
// Whatever the file's format (palette, grey, 16-bit, low bit depths, an alpha channel or a
// transparency chunk), the result has three bytes per pixel: transparency in packs comes from their
// masks, so alpha is dropped rather than let it widen the rows. A picture larger than any skin needs,
// or larger than its data could hold, is refused before anything is allocated for it.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace support {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows; // top-down, width × 3 bytes each, R G B
};

// Neither side of a pack picture may exceed this.
inline constexpr int kMaxPictureSide = 2048;

std::optional<RgbPicture> DecodePng(std::span<const std::uint8_t> png);

enum class ChannelOrder { Rgb, Bgr };

// Where DecodePngInto writes: asked once, after the header has been checked and before anything is
// decoded, for one pointer per row of the picture, top row first, each to width × 3 writable bytes.
// An empty answer refuses the picture (for instance because a budget does not allow its size).
using PngRowTarget = std::function<std::vector<std::uint8_t*>(int width, int height)>;

// Decodes straight into the caller's rows, so that a picture bound for a bitmap is written once.
// False when the data does not decode or the target refuses it; the rows may then hold part of it.
bool DecodePngInto(std::span<const std::uint8_t> png, ChannelOrder order, const PngRowTarget& target);

} // namespace support
