/*
 * Decodes PNG through libpng's simplified interface in two steps: the header first, so the size is
 * checked before pixel memory is taken, then the pixels.
 */
#include "platform/services/imaging/ImageDecoders.h"

#include <png.h>

namespace ce {

std::optional<DecodedImage> DecodePng(std::span<const BYTE> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    if (!DecodedImage::SizeAllowed(image.width, image.height)) {
        // No finish call follows on this path, so what the begin call allocated must be freed
        // here.
        png_image_free(&image);
        return std::nullopt;
    }
    // Set before PNG_IMAGE_SIZE, which works out the buffer from the format: 10 by 2 pixels at
    // four bytes take 80.
    image.format = PNG_FORMAT_BGRA;
    DecodedImage decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.pixels.resize(PNG_IMAGE_SIZE(image));
    // A failed finish frees the image's own memory.
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr))
        return std::nullopt;
    return decoded;
}

} // namespace ce
