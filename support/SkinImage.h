#pragma once
// One skin picture in memory: a 24-bit DIB section (so it can be selected into a memory DC and
// blitted) with an optional 8-bit alpha mask. The bitmap is made a multiple of four pixels wide; the
// picture's own width says how many of those columns are drawn.

#include "support/ImagePackReader.h"
#include "support/PngDecoder.h"

#include "platform/kernel/Types.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace support {

class SkinImage {
public:
    SkinImage() = default;
    ~SkinImage();
    SkinImage(const SkinImage&) = delete;
    SkinImage& operator=(const SkinImage&) = delete;
    SkinImage(SkinImage&& other) noexcept;
    SkinImage& operator=(SkinImage&& other) noexcept;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int row_pixels() const { return m_rowPixels; }
    int stride() const { return m_rowPixels * 3; }
    // Blue, green, red per pixel; rows bottom-up.
    std::uint8_t* bits() const { return m_bits; }
    ce::HBITMAP bitmap() const { return m_bitmap; }
    bool has_bitmap() const { return static_cast<bool>(m_bitmap); }
    std::span<const std::uint8_t> mask() const { return m_mask; }
    void set_mask(std::vector<std::uint8_t> mask) { m_mask = std::move(mask); }

    // A new, black bitmap of that size, made on `dc` or on the screen's DC.
    bool CreateBlank(int width, int height, ce::HDC dc = {});
    // `colour` is 0xRRGGBB.
    bool CreateFilled(int width, int height, std::uint32_t colour);
    // Top-down rows of R, G, B bytes, width × 3 bytes each.
    bool SetFromRgbRows(std::span<const std::uint8_t> rows, int width, int height);
    // The area of `dc` between the corners, both inclusive.
    bool CaptureFrom(ce::HDC dc, int left, int top, int right, int bottom);

    // A memory DC with the bitmap selected, made on first use and kept; null when none can be made.
    ce::HDC GetDC();
    void ReleaseDC();

    // The whole picture at (x, y); false when there is no bitmap.
    bool Draw(ce::HDC dc, int x, int y);
    // The picture blended over what `dc` holds by its mask; without a usable mask, a plain Draw.
    void DrawBlended(ce::HDC dc, int x, int y, bool useMask);
    void FreeBitmap();

    // Picture `id` of the pack: the first entry with that id. A negative id opens nothing. On failure
    // the picture is left without bitmap.
    bool LoadFromPack(const std::u16string& packPath, std::int32_t id);
    // Takes a decoded picture and its mask.
    bool Assign(const RgbPicture& picture, std::vector<std::uint8_t> mask);
    enum class Decode { Done, TooLarge, Failed };
    // Decodes PNG data straight into a new bitmap made on `dc` (or the screen's DC). Without bitmap
    // when the picture has more than `maxPixels` pixels (refused before anything is allocated) or
    // does not decode.
    Decode DecodeFrom(std::span<const std::uint8_t> png, std::uint64_t maxPixels, ce::HDC dc = {});
    // The same picture and mask as `other`, in a bitmap of its own.
    bool CopyFrom(const SkinImage& other, ce::HDC dc = {});

private:
    // Whether a new bitmap's bits are cleared, or left for a caller that writes every byte.
    enum class Bits { Cleared, ToOverwrite };

    void Release();
    bool CreateSection(int width, int height, ce::HDC dc, Bits bits);

    int m_width = 0;
    int m_height = 0;
    int m_rowPixels = 0;
    std::uint8_t* m_bits = nullptr; // inside m_bitmap, which owns it
    ce::HBITMAP m_bitmap{};
    ce::HDC m_dc{};
    ce::HGDIOBJ m_previous{};
    std::vector<std::uint8_t> m_mask;
};

// Image id -> picture, in ascending id order.
using ImageTable = std::map<std::int32_t, SkinImage>;

// The most pixels one load of a pack may decode or copy, all its pictures together: over five times
// the largest shipped pack (1.44 M pixels), and a bound on the time and memory (24 MB of bitmaps) that
// a hostile pack can cost.
inline constexpr std::uint64_t kMaxPackPixels = 8u << 20;

// What a table load did: whether the pack opened, and one line for the log for each picture that
// could not be loaded or lost its mask.
struct PackLoadResult {
    bool opened = false;
    std::vector<std::u16string> problems;
    explicit operator bool() const { return opened; }
};

// Loads every picture of the table that the pack has; pictures the pack lacks stay without bitmap.
// Fails (opened false) for an empty table or a pack that cannot be opened. A damaged entry costs only
// its own picture: one whose PNG does not decode, or that would take the load past kMaxPackPixels,
// keeps what an earlier entry gave it (else no bitmap); a damaged mask leaves its picture unmasked.
// Entries that share the same bytes are decoded once.
PackLoadResult LoadTableFromPack(const std::u16string& packPath, ImageTable& table);

} // namespace support
