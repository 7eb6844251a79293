/*
 * Builds in memory the pictures, streams and packs that skin tests feed to the code under test.
 * Well-formed data goes through the skinart encoder and pack writer; data that has to be odd or
 * broken is laid out field by field, through libpng or as plain little-endian bytes. The functions
 * share no state and return their bytes by value, so one result can feed the next: a PNG becomes
 * part of a payload or of a Picture, whose mask is compressed on its way into the pack.
 */
#include "tests/common/SkinTestData.h"

#include <png.h>
#include <zlib.h>

#include <stdexcept>

namespace support::testing {

Bytes SolidPng(int width, int height, std::uint32_t colour) {
    travona::skinart::RgbaImage image;
    image.width = width;
    image.height = height;
    // The cast makes the whole product a size_t, four bytes a pixel: 2 by 3 gives 24.
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        // Each cast keeps the low byte of the shifted value, so 0x123456 is stored as 0x12, 0x34,
        // 0x56.
        image.pixels[i] = static_cast<std::uint8_t>(colour >> 16);
        image.pixels[i + 1] = static_cast<std::uint8_t>(colour >> 8);
        image.pixels[i + 2] = static_cast<std::uint8_t>(colour);
        image.pixels[i + 3] = 255;
    }
    return travona::skinart::EncodePng(image, travona::skinart::PngChannels::Rgb);
}

travona::skinart::PackPicture SolidPicture(std::int32_t id, int width, int height, ce::COLORREF colour,
                                           std::optional<ce::COLORREF> topLeft) {
    travona::skinart::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const ce::COLORREF c = (x == 0 && y == 0 && topLeft) ? *topLeft : colour;
            std::uint8_t* p = image.at(x, y);
            p[0] = ce::GetRValue(c);
            p[1] = ce::GetGValue(c);
            p[2] = ce::GetBValue(c);
            p[3] = 0xFF;
        }
    travona::skinart::PackPicture picture;
    picture.id = id;
    picture.width = width;
    picture.height = height;
    picture.png = travona::skinart::EncodePng(image, travona::skinart::PngChannels::Rgb);
    return picture;
}

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    // The pointer is the one EncodeRaw hands to png_set_write_fn, its own `out`, which grows in
    // the order libpng writes.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing waits to be flushed, but a null here would make libpng use its default, which takes the
// pointer for a FILE.
void Flush(png_structp) {}

void PutU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

Bytes EncodeRaw(const RawPng& raw) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error while writing jumps back to here, where the structs are freed before the
    // failure becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the test PNG");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(raw.width), static_cast<png_uint_32>(raw.height),
                 raw.bit_depth, raw.colour_type, raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // The bound skips an unfinished triple at the end: 7 bytes give two colours.
    for (std::size_t i = 0; i + 2 < raw.palette.size(); i += 3)
        palette.push_back({raw.palette[i], raw.palette[i + 1], raw.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_color_16 key{};
    key.gray = raw.key_grey;
    key.red = raw.key_red;
    key.green = raw.key_green;
    key.blue = raw.key_blue;
    // Palette alphas win over a key colour when both are given.
    if (!raw.trns_alphas.empty())
        png_set_tRNS(png, info, raw.trns_alphas.data(), static_cast<int>(raw.trns_alphas.size()), nullptr);
    else if (raw.trns_key)
        png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    // Adam7 needs seven passes, and libpng wants every row offered in each; it picks the pixels
    // itself.
    const int passes = raw.interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (const Bytes& row : raw.rows)
            png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes Compress(const Bytes& raw) {
    // compressBound gives the worst case; compress then puts the true length in `size`, to which
    // the buffer is cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

std::uint32_t PayloadOffset(std::size_t entries) {
    // Four bytes of count and 24 for each entry, so two entries put the payload at 52.
    return static_cast<std::uint32_t>(4 + 24 * entries);
}

Bytes RawPack(std::int32_t count, const std::vector<RawEntry>& entries, const Bytes& payload) {
    Bytes out;
    // The count is the caller's and need not match `entries`, so a pack can claim more than it
    // holds.
    PutU32(out, static_cast<std::uint32_t>(count));
    for (const RawEntry& e : entries) {
        out.push_back(e.mask_flag);
        // Three zero bytes fill the flag up to four; with five 32-bit fields that makes the 24 of
        // PayloadOffset.
        out.insert(out.end(), 3, 0);
        PutU32(out, e.png_offset);
        PutU32(out, e.png_size);
        PutU32(out, e.mask_offset);
        PutU32(out, e.mask_size);
        PutU32(out, static_cast<std::uint32_t>(e.id));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes MakePack(const std::vector<Picture>& pictures) {
    travona::skinart::ImagePackWriter writer;
    for (const Picture& p : pictures) {
        travona::skinart::PackPicture picture;
        picture.id = p.id;
        picture.png = p.png;
        if (p.mask)
            picture.mask = Compress(*p.mask);
        writer.Add(std::move(picture));
    }
    return writer.Bytes();
}

} // namespace support::testing
