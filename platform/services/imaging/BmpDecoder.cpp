/*
 * Decodes uncompressed bitmaps of 1, 4, 8, 24 or 32 bits per pixel into opaque pixels, top row
 * first. DecodeBmp reads the header fields, then checks format, dimensions, palette and pixel data
 * against the real input size before it allocates the image. Any mismatch yields no image at all,
 * never a partial one.
 */
#include "platform/services/imaging/ImageDecoders.h"

#include <cstdint>
#include <cstdlib>

namespace ce {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr int kPaletteEntrySize = 4;
constexpr BYTE kOpaque = 255;

// Little-endian and without a bounds check: the caller must have made sure that the bytes exist.
// DecodeBmp does so by requiring both headers, 54 bytes, before its first read.
std::uint32_t U32(std::span<const BYTE> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(std::span<const BYTE> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

std::optional<DecodedImage> DecodeBmp(std::span<const BYTE> bytes) {
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t dataOffset = U32(bytes, 10);
    const std::uint32_t headerSize = U32(bytes, kFileHeaderSize);
    const auto width = static_cast<std::int32_t>(U32(bytes, kFileHeaderSize + 4));
    const auto rawHeight = static_cast<std::int32_t>(U32(bytes, kFileHeaderSize + 8));
    const std::uint16_t planes = U16(bytes, kFileHeaderSize + 12);
    const std::uint16_t bitsPerPixel = U16(bytes, kFileHeaderSize + 14);
    const std::uint32_t compression = U32(bytes, kFileHeaderSize + 16);
    const std::uint32_t coloursUsed = U32(bytes, kFileHeaderSize + 32);

    if (headerSize < kInfoHeaderSize || planes != 1 || compression != kUncompressed)
        return std::nullopt;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    // Widened before taking the absolute value, since the lowest 32-bit number has no positive
    // counterpart in 32 bits.
    const long long height = std::llabs(static_cast<long long>(rawHeight));
    if (!DecodedImage::SizeAllowed(width, height))
        return std::nullopt;

    // The palette follows the information header.
    std::size_t paletteSize = 0;
    if (bitsPerPixel <= 8) {
        const std::size_t most = std::size_t{1} << bitsPerPixel;
        // Zero means a full palette, so 16 entries at 4 bits per pixel. A smaller count is kept as
        // the limit for the indices below.
        paletteSize = coloursUsed == 0 ? most : coloursUsed;
        if (paletteSize > most)
            return std::nullopt;
    }
    // Uses the header's own stated size, so a longer header is skipped whole and its extra fields
    // are ignored.
    const std::size_t paletteStart = kFileHeaderSize + headerSize;
    // Dividing the remaining bytes, instead of multiplying the count, keeps a large value from the
    // file from overflowing the check.
    if (paletteStart > bytes.size() || (bytes.size() - paletteStart) / kPaletteEntrySize < paletteSize)
        return std::nullopt;

    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, and (72 + 31) /
    // 32 * 4 gives 12 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    if (dataOffset > bytes.size() || (bytes.size() - dataOffset) / stride < static_cast<std::size_t>(height))
        return std::nullopt;

    DecodedImage image;
    image.width = width;
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * image.height * DecodedImage::kBytesPerPixel);
    for (int y = 0; y < image.height; ++y) {
        // A positive height means the bottom row is stored first: with height 3, output row 0
        // comes from stored row 2.
        const int sourceRow = topDown ? y : image.height - 1 - y;
        const BYTE* in = bytes.data() + dataOffset + static_cast<std::size_t>(sourceRow) * stride;
        BYTE* out = image.pixels.data() + static_cast<std::size_t>(y) * width * DecodedImage::kBytesPerPixel;
        for (int x = 0; x < width; ++x, out += DecodedImage::kBytesPerPixel) {
            if (bitsPerPixel >= 24) {
                // The colour bytes keep their stored order, blue first. The fourth byte of a
                // 32-bit pixel is not used.
                const BYTE* p = in + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bitsPerPixel;
                // The leftmost pixel sits in the highest bits. At 4 bits per pixel, x = 0 gives
                // shift 4 and x = 1 gives shift 0, both from the same byte.
                const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
                const std::size_t index = (in[bit / 8] >> shift) & ((1u << bitsPerPixel) - 1);
                // A palette may be shorter than the index range, and an index beyond it would read
                // bytes that are not palette entries.
                if (index >= paletteSize)
                    return std::nullopt;
                const BYTE* entry = bytes.data() + paletteStart + index * kPaletteEntrySize;
                out[0] = entry[0];
                out[1] = entry[1];
                out[2] = entry[2];
            }
            out[3] = kOpaque;
        }
    }
    return image;
}

} // namespace ce
