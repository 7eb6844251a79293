/*
 * Steps through a pack's directory and turns entries into decoded pictures with inflated masks.
 * The constructor reads the count, Next takes the entries in file order, and Load sends one entry
 * through ReadPng, DecodePng and ReadMask. PNG and mask bytes both come through ReadBlock, which
 * checks them against the source's size before allocating. A PNG that fails loses the whole
 * picture, while a mask that fails only changes the mask state. The source is held by reference,
 * so it must outlive the reader.
 */
#include "support/ImagePackReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

namespace support {

namespace {

constexpr std::uint64_t kCountBytes = 4;
constexpr std::size_t kInflateChunk = 16384;

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: 2C 01
// 00 00 gives 300.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Ends a zlib stream whatever way the inflation leaves.
class Inflater {
public:
    Inflater() { m_ok = inflateInit(&m_stream) == Z_OK; }
    ~Inflater() {
        if (m_ok)
            inflateEnd(&m_stream);
    }
    // A copy would end the same zlib state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    explicit operator bool() const { return m_ok; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ok = false;
};

} // namespace

ImagePackReader::ImagePackReader(PackSource& source) : m_source(source) {
    std::array<std::uint8_t, kCountBytes> count{};
    m_valid = m_source.ReadAt(0, count);
    if (m_valid)
        m_count = static_cast<std::int32_t>(U32(count.data()));
}

std::optional<PackEntry> ImagePackReader::Next() {
    if (!m_valid || m_read >= m_count)
        return std::nullopt;
    std::array<std::uint8_t, kPackEntryBytes> raw{};
    // Widened to 64 bits before multiplying, so a huge count cannot overflow the offset. Entry 2
    // starts at 4 + 2 × 24 = 52.
    const std::uint64_t at = kCountBytes + static_cast<std::uint64_t>(m_read) * kPackEntryBytes;
    if (!m_source.ReadAt(at, raw)) {
        // Makes the failure final: later calls stop at the count check without reading the source
        // again.
        m_read = m_count;
        return std::nullopt;
    }
    ++m_read;
    PackEntry entry;
    entry.has_mask = raw[0] != 0;
    entry.png_offset = U32(&raw[4]);
    entry.png_size = U32(&raw[8]);
    entry.mask_offset = U32(&raw[12]);
    entry.mask_size = U32(&raw[16]);
    entry.id = static_cast<std::int32_t>(U32(&raw[20]));
    return entry;
}

std::optional<std::vector<std::uint8_t>> ImagePackReader::ReadBlock(std::uint32_t offset,
                                                                    std::uint32_t size) {
    // Subtracting avoids a 32-bit offset + size that could wrap. In a 100-byte source, offset 90
    // leaves 10, so a size of 20 is refused.
    if (offset > m_source.size() || size > m_source.size() - offset)
        return std::nullopt;
    std::vector<std::uint8_t> block(size);
    if (!m_source.ReadAt(offset, block))
        return std::nullopt;
    return block;
}

std::optional<std::vector<std::uint8_t>>
ImagePackReader::InflateMask(std::span<const std::uint8_t> compressed, std::size_t pixels) {
    // A picture with more pixels than a mask may hold can never have a whole one.
    if (pixels > kMaxMaskBytes || compressed.size() > UINT_MAX)
        return std::nullopt;
    Inflater inflater;
    if (!inflater)
        return std::nullopt;
    z_stream& z = inflater.stream();
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = static_cast<uInt>(compressed.size());
    // Inflated in place: room for the picture's pixels and a byte (so a whole mask ends within it),
    // more only for a mask that runs on, up to one byte past the limit, to tell one that is too long.
    std::vector<std::uint8_t> mask(std::max<std::size_t>(pixels + 1, kInflateChunk));
    std::size_t produced = 0;
    for (;;) {
        if (produced == mask.size()) {
            if (mask.size() > kMaxMaskBytes)
                return std::nullopt;
            // Doubles up to the cap: a 320 × 240 picture starts at 76801 bytes, then grows to
            // 153602 and 204801.
            mask.resize(std::min(mask.size() * 2, kMaxMaskBytes + 1));
        }
        // Set again on every pass, because the resize may have moved the buffer.
        z.next_out = mask.data() + produced;
        z.avail_out = static_cast<uInt>(mask.size() - produced);
        const int result = inflate(&z, Z_NO_FLUSH);
        const std::size_t step = mask.size() - produced - z.avail_out;
        produced += step;
        if (produced > kMaxMaskBytes)
            return std::nullopt;
        if (result == Z_STREAM_END)
            break;
        // Anything else than progress (corrupt data, or input that ends before the stream does) is
        // a mask that does not inflate.
        if (result != Z_OK || (step == 0 && z.avail_in == 0))
            return std::nullopt;
    }
    if (produced < pixels)
        return std::nullopt;
    // Bytes beyond the pixel count are kept, so a mask can be longer than its picture but not
    // shorter.
    mask.resize(produced);
    return mask;
}

std::optional<std::vector<std::uint8_t>> ImagePackReader::ReadPng(const PackEntry& entry) {
    return ReadBlock(entry.png_offset, entry.png_size);
}

MaskState ImagePackReader::ReadMask(const PackEntry& entry, std::size_t pixels,
                                    std::vector<std::uint8_t>& mask) {
    // Cleared first, so a vector used for an earlier entry does not keep that mask when this one
    // has none or is damaged.
    mask.clear();
    if (!entry.has_mask)
        return MaskState::None;
    const auto compressed = ReadBlock(entry.mask_offset, entry.mask_size);
    if (!compressed)
        return MaskState::Damaged;
    auto inflated = InflateMask(*compressed, pixels);
    if (!inflated)
        return MaskState::Damaged;
    mask = std::move(*inflated);
    return MaskState::Whole;
}

std::optional<PackPicture> ImagePackReader::Load(const PackEntry& entry) {
    const auto png = ReadPng(entry);
    if (!png)
        return std::nullopt;
    auto picture = DecodePng(*png);
    if (!picture)
        return std::nullopt;
    PackPicture result{std::move(*picture), {}, MaskState::None};
    // The directory holds no dimensions, so the mask can be checked only after the PNG is decoded.
    result.mask_state =
        ReadMask(entry, static_cast<std::size_t>(result.picture.width) * result.picture.height, result.mask);
    return result;
}

} // namespace support
