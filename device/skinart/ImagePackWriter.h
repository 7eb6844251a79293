#pragma once
// Writes image packs: a little-endian entry count, a directory of 24-byte entries (mask flag, PNG
// offset and size, mask offset and size, image id), then the PNG files and zlib-compressed masks.

#include "device/skinart/PngCodec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace travona::skinart {

// The device keeps at most this many mask bytes (one per pixel) for a picture.
inline constexpr int kMaxMaskBytes = 204800;

// One picture as a pack stores it.
struct PackPicture {
    std::int32_t id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> png;                 // an 8-bit RGB PNG file
    std::optional<std::vector<std::uint8_t>> mask; // compressed, bottom row first
};

// A picture with an alpha channel becomes an RGB picture plus a mask. The device blends a masked
// picture as if its colours had been laid on white, so they are flattened onto white here; a picture
// without alpha is kept byte for byte. Nothing, with *error set, for a masked picture too large to
// carry a mask.
std::optional<PackPicture> MakePackPicture(std::int32_t id, const RgbaImage& image,
                                           std::vector<std::uint8_t> originalPng, std::string* error);

class ImagePackWriter {
public:
    void Add(PackPicture picture);
    std::size_t size() const { return m_pictures.size(); }
    // The whole pack file: directory first, then each picture's PNG and mask in entry order.
    std::vector<std::uint8_t> Bytes() const;

private:
    std::vector<PackPicture> m_pictures;
};

} // namespace travona::skinart
