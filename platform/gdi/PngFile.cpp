#include "platform/gdi/PngFile.h"

#include <png.h>

#include <cstring>
#include <limits>

namespace ce {

namespace {

// The largest picture read back; anything bigger is no capture of ours.
constexpr png_uint_32 kMaxSide = 16384;

// libpng's simple API reports errors by its return value and keeps its own state in the image, which
// must be freed on every path.
class PngImage {
public:
    PngImage() {
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&m_image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image* get() { return &m_image; }

private:
    png_image m_image;
};

} // namespace

bool WritePng(const Surface& surface, const std::filesystem::path& path) {
    if (surface.width() <= 0 || surface.height() <= 0)
        return false;
    PngImage image;
    image.get()->width = static_cast<png_uint_32>(surface.width());
    image.get()->height = static_cast<png_uint_32>(surface.height());
    image.get()->format = PNG_FORMAT_BGR;
    // A negative stride tells libpng that the bottom row comes first, as in the surface.
    return png_image_write_to_file(image.get(), path.c_str(), 0, surface.bits().data(), -surface.stride(),
                                   nullptr) != 0;
}

std::optional<Surface> ReadPng(const std::filesystem::path& path) {
    PngImage image;
    if (!png_image_begin_read_from_file(image.get(), path.c_str()))
        return std::nullopt;
    if (image.get()->width == 0 || image.get()->height == 0 || image.get()->width > kMaxSide ||
        image.get()->height > kMaxSide)
        return std::nullopt;
    image.get()->format = PNG_FORMAT_BGR;
    Surface surface(static_cast<int>(image.get()->width), static_cast<int>(image.get()->height));
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(image.get(), &black, surface.bits().data(), -surface.stride(), nullptr))
        return std::nullopt;
    return surface;
}

} // namespace ce
