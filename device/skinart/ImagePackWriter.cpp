/*
 * Turns pictures into pack entries and joins the entries into one byte buffer. A picture without
 * alpha passes its original PNG through, while one with alpha is flattened, encoded again and
 * given its alpha as a separate compressed plane. Offsets are worked out only while the buffer is
 * built, from the order in which the pictures were added.
 */
#include "device/skinart/ImagePackWriter.h"

#include <zlib.h>

namespace travona::skinart {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kEntryBytes = 24;

// Overwrites four bytes that must already exist in out; it does not grow the vector. The value
// 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    // size goes in as the buffer's capacity and comes back as the length used, which the resize
    // below relies on.
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace

std::optional<PackPicture> MakePackPicture(std::int32_t id, const RgbaImage& image,
                                           std::vector<std::uint8_t> originalPng, std::string* error) {
    PackPicture picture;
    picture.id = id;
    picture.width = image.width;
    picture.height = image.height;
    if (!image.has_alpha) {
        picture.png = std::move(originalPng);
        return picture;
    }
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    // The limit counts pixels before compression: 640x320 is exactly 204800 and passes.
    if (pixels > static_cast<std::size_t>(kMaxMaskBytes)) {
        if (error)
            *error = "a picture with transparency may have at most " + std::to_string(kMaxMaskBytes) +
                     " pixels, this one is " + std::to_string(image.width) + "x" +
                     std::to_string(image.height);
        return std::nullopt;
    }
    RgbaImage flat = image;
    std::vector<std::uint8_t> mask(pixels);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = flat.at(x, y);
            const unsigned a = p[3];
            // Adding 127 rounds the division to nearest. Black with a = 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127; an opaque pixel keeps its colour and a clear one becomes 255.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>((p[c] * a + 255u * (255u - a) + 127u) / 255u);
            // In a picture three rows high, row 0 goes to mask row 2. The colour loop leaves p[3]
            // untouched, so this is still the source alpha.
            mask[static_cast<std::size_t>(image.height - 1 - y) * image.width + x] = p[3];
        }
    }
    picture.png = EncodePng(flat, PngChannels::Rgb);
    picture.mask = Compress(mask);
    return picture;
}

void ImagePackWriter::Add(PackPicture picture) {
    m_pictures.push_back(std::move(picture));
}

std::vector<std::uint8_t> ImagePackWriter::Bytes() const {
    std::size_t total = kHeaderBytes + kEntryBytes * m_pictures.size();
    for (const PackPicture& p : m_pictures)
        total += p.png.size() + (p.mask ? p.mask->size() : 0);
    // The zeroed directory comes first, so data is appended behind it and entries are filled in by
    // position. Two pictures put the first PNG at 4 + 24 * 2 = 52.
    std::vector<std::uint8_t> out(kHeaderBytes + kEntryBytes * m_pictures.size());
    out.reserve(total);
    PutU32(out, 0, static_cast<std::uint32_t>(m_pictures.size()));
    for (std::size_t k = 0; k < m_pictures.size(); ++k) {
        const PackPicture& p = m_pictures[k];
        const std::size_t entry = kHeaderBytes + kEntryBytes * k;
        out[entry] = p.mask ? 1 : 0;
        // The size before the insert is the PNG's offset from the start of the pack, so this must
        // precede the append. Without a mask, the mask offset and size stay zero.
        PutU32(out, entry + 4, static_cast<std::uint32_t>(out.size()));
        PutU32(out, entry + 8, static_cast<std::uint32_t>(p.png.size()));
        out.insert(out.end(), p.png.begin(), p.png.end());
        if (p.mask) {
            PutU32(out, entry + 12, static_cast<std::uint32_t>(out.size()));
            PutU32(out, entry + 16, static_cast<std::uint32_t>(p.mask->size()));
            out.insert(out.end(), p.mask->begin(), p.mask->end());
        }
        PutU32(out, entry + 20, static_cast<std::uint32_t>(p.id));
    }
    return out;
}

} // namespace travona::skinart
