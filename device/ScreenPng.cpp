/*
 * Encodes a surface as an 8-bit RGB PNG through libpng, which hands its output to AppendBytes to
 * grow the returned vector. A failure at any libpng step gives an empty vector.
 */
#include "device/ScreenPng.h"

#include <png.h>

#include <memory>

namespace travona {

namespace {

// Releases both libpng structures on every return path, including when only the first was created.
struct WriteStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStruct() { png_destroy_write_struct(&png, &info); }
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

} // namespace

std::vector<std::uint8_t> EncodeScreenPng(const ce::Surface& surface) {
    std::vector<std::uint8_t> out;
    WriteStruct w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!w.png)
        return {};
    w.info = png_create_info_struct(w.png);
    if (!w.info)
        return {};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(surface.width()) * 3);
    // libpng reports errors by jumping back here. The objects with destructors are built above
    // this line, so the jump skips none of them.
    if (setjmp(png_jmpbuf(w.png)))
        return {};
    png_set_write_fn(w.png, &out, AppendBytes, NoFlush);
    png_set_compression_level(w.png, 1);
    png_set_filter(w.png, 0, PNG_FILTER_SUB);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(surface.width()), static_cast<png_uint_32>(surface.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = 0; y < surface.height(); ++y) {
        const auto* src = surface.row(y);
        for (int x = 0; x < surface.width(); ++x) {
            // The surface holds blue, green, red and PNG wants red first, so bytes 10, 20, 30 are
            // written as 30, 20, 10.
            row[static_cast<std::size_t>(x) * 3] = src[x * 3 + 2];
            row[static_cast<std::size_t>(x) * 3 + 1] = src[x * 3 + 1];
            row[static_cast<std::size_t>(x) * 3 + 2] = src[x * 3];
        }
        png_write_row(w.png, row.data());
    }
    png_write_end(w.png, w.info);
    return out;
}

} // namespace travona
