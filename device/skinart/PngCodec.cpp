/*
 * Converts between PNG bytes and RgbaImage through libpng's simplified API, working in memory on
 * both sides. Decoding expands to four channels and remembers separately whether the file had
 * alpha; encoding drops the fourth channel on request. Failure shows as nullopt from DecodePng and
 * as an empty vector from EncodePng.
 */
#include "device/skinart/PngCodec.h"

#include <png.h>

namespace travona::skinart {

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error)
            *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    RgbaImage result;
    // Must be read before the next line replaces the file's own format with the requested one,
    // from which PNG_IMAGE_SIZE then takes its four bytes per pixel.
    result.has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        if (error)
            *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return result;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image, PngChannels channels) {
    std::vector<std::uint8_t> source;
    const std::uint8_t* data = image.pixels.data();
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    if (channels == PngChannels::Rgb) {
        out.format = PNG_FORMAT_RGB;
        const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
        source.resize(pixels * 3);
        for (std::size_t i = 0; i < pixels; ++i)
            for (std::size_t c = 0; c < 3; ++c)
                source[i * 3 + c] = image.pixels[i * 4 + c];
        data = source.data();
    }
    // Two passes: the first only computes the size, the second writes and sets size to what it
    // used, to which the buffer is cut.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(out, size, 0, data, 0, nullptr))
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&out, bytes.data(), &size, 0, data, 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

} // namespace travona::skinart
