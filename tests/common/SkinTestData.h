#pragma once
// Small pictures and packs that tests make for themselves: the test skins of the support and lock tests.

#include "device/skinart/ImagePackWriter.h"
#include "platform/kernel/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace support::testing {

using Bytes = std::vector<std::uint8_t>;

// An 8-bit RGB PNG of one colour (0xRRGGBB).
Bytes SolidPng(int width, int height, std::uint32_t colour);

// A pack picture of one colour, with another at its top-left pixel when asked (the key colour that
// the lock screen's keyed pictures take from there).
travona::skinart::PackPicture SolidPicture(std::int32_t id, int width, int height, ce::COLORREF colour,
                                           std::optional<ce::COLORREF> topLeft = std::nullopt);

// A PNG written with libpng exactly as asked: colour type, bit depth and rows as the file stores them,
// with an optional transparency chunk (palette alphas, or one grey/RGB key colour) and palette.
struct RawPng {
    int width = 1;
    int height = 1;
    int colour_type = 2;
    int bit_depth = 8;
    std::vector<Bytes> rows;
    std::vector<std::uint8_t> palette; // R, G, B triples
    std::vector<std::uint8_t> trns_alphas;
    bool trns_key = false;
    std::uint16_t key_grey = 0;
    std::uint16_t key_red = 0, key_green = 0, key_blue = 0;
    bool interlaced = false; // written in seven passes
};
Bytes EncodeRaw(const RawPng& png);

// A zlib stream of the bytes.
Bytes Compress(const Bytes& raw);

// One directory entry written as given, so tests can describe broken packs.
struct RawEntry {
    std::uint8_t mask_flag = 0;
    std::uint32_t png_offset = 0;
    std::uint32_t png_size = 0;
    std::uint32_t mask_offset = 0;
    std::uint32_t mask_size = 0;
    std::int32_t id = 0;
};
// Count, then the entries, then `payload`; offsets in the entries are the caller's.
Bytes RawPack(std::int32_t count, const std::vector<RawEntry>& entries, const Bytes& payload = {});
// The offset at which a RawPack's payload starts.
std::uint32_t PayloadOffset(std::size_t entries);

// A pack of pictures made with the skin tools' writer.
struct Picture {
    std::int32_t id = 0;
    Bytes png;
    std::optional<Bytes> mask; // raw, bottom row first; compressed here
};
Bytes MakePack(const std::vector<Picture>& pictures);

} // namespace support::testing
