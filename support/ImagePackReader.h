#pragma once
// Reads an image pack: a little-endian signed entry count N, then N directory entries of 24 bytes
// (mask flag, 3 bytes padding, PNG offset and size, mask offset and size, image id), with the PNG
// files and zlib-compressed masks anywhere in the file.
//
// A pack is outside input. The reader never trusts a count, offset or size further than the file's
// own size: a negative count reads nothing, a count beyond the file ends with the file, a block
// outside the file is refused before anything is allocated for it, and a mask may inflate to no more
// than the device keeps.

#include "support/PackSource.h"
#include "support/PngDecoder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace support {

inline constexpr int kPackEntryBytes = 24;
// An inflated mask, one byte per pixel, may be at most this long.
inline constexpr std::size_t kMaxMaskBytes = 204800;

struct PackEntry {
    bool has_mask = false;
    std::uint32_t png_offset = 0;
    std::uint32_t png_size = 0;
    std::uint32_t mask_offset = 0;
    std::uint32_t mask_size = 0;
    std::int32_t id = 0;
};

enum class MaskState { None, Whole, Damaged };

// A decoded picture with its inflated mask (bottom row first), if it has one. A mask that lies
// outside the file or does not inflate to a whole one is left out: the picture stays, unmasked.
struct PackPicture {
    RgbPicture picture;
    std::vector<std::uint8_t> mask;
    MaskState mask_state = MaskState::None;
};

class ImagePackReader {
public:
    explicit ImagePackReader(PackSource& source);

    // False when the pack is too short to hold its count.
    bool valid() const { return m_valid; }
    std::int32_t count() const { return m_count; }

    // The next directory entry, or nothing after N entries or at the end of the file.
    std::optional<PackEntry> Next();
    // The entry's picture, decoded, and its mask; nothing when the PNG block lies outside the file or
    // does not decode. A mask that lies outside the file or does not inflate to between
    // width × height and the most a mask may hold is reported as damaged and left out.
    std::optional<PackPicture> Load(const PackEntry& entry);

    // The entry's PNG bytes; nothing when they lie outside the file.
    std::optional<std::vector<std::uint8_t>> ReadPng(const PackEntry& entry);
    // The entry's mask for a picture of `pixels` pixels: None without one, Damaged (and empty) when it
    // lies outside the file or does not inflate to a whole mask.
    MaskState ReadMask(const PackEntry& entry, std::size_t pixels, std::vector<std::uint8_t>& mask);

    static std::optional<std::vector<std::uint8_t>> InflateMask(std::span<const std::uint8_t> compressed,
                                                                std::size_t pixels);

private:
    std::optional<std::vector<std::uint8_t>> ReadBlock(std::uint32_t offset, std::uint32_t size);

    PackSource& m_source;
    bool m_valid = false;
    std::int32_t m_count = 0;
    std::int32_t m_read = 0;
};

} // namespace support
