#include "support/PngDecoder.h"

#include "support/ChannelSwap.h"
#include "support/MemoryStream.h"

#include <png.h>

#include <csetjmp>

namespace support {

namespace {

constexpr double kScreenGamma = 2.2;
constexpr int kRgbChannels = 3;
constexpr int kEightBits = 8;
// Deflate cannot shrink data by more than about 1032 to 1; a header that claims more pixels than its
// bytes could carry at that ratio is not believed.
constexpr std::uint64_t kMaxInflation = 1032;

void ReadFromStream(png_structp png, png_bytep data, png_size_t length) {
    auto* stream = static_cast<MemoryStream*>(png_get_io_ptr(png));
    if (stream->Read(data, 1, length) != length)
        png_error(png, "Read Error");
}

// Decoder errors return to the phase that was running; warnings are of no interest to a skin.
void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_size_t row_bytes = 0;
    int channels = 0;
    int bit_depth = 0;
    int passes = 1;
};

// The two phases that libpng may leave by a long jump hold nothing that needs destroying.
bool ReadHeader(png_structp png, png_infop info, ChannelOrder order, Header* header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < kEightBits || transparencyChunk)
        png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparencyChunk)
        png_set_strip_alpha(png);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, kScreenGamma, fileGamma);
    // Rows that come out one at a time are swapped by us while still in the cache, faster than the
    // decoder's own swap; an interlaced picture's rows are complete only at the end, so there the
    // decoder swaps.
    if (order == ChannelOrder::Bgr && png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_set_bgr(png);
    header->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->row_bytes = png_get_rowbytes(png, info);
    header->channels = png_get_channels(png, info);
    header->bit_depth = png_get_bit_depth(png, info);
    return true;
}

bool ReadImage(png_structp png, png_bytepp rows, ChannelOrder order, const Header& header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (header.passes == 1) {
        for (png_uint_32 y = 0; y < header.height; ++y) {
            png_read_row(png, rows[y], nullptr);
            if (order == ChannelOrder::Bgr)
                SwapRedAndBlue(std::span(rows[y], header.row_bytes));
        }
    } else {
        png_read_image(png, rows);
    }
    png_read_end(png, nullptr);
    return true;
}

class Decoder {
public:
    Decoder() {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
    }
    ~Decoder() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    explicit operator bool() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

} // namespace

bool DecodePngInto(std::span<const std::uint8_t> png, ChannelOrder order, const PngRowTarget& target) {
    Decoder decoder;
    if (!decoder)
        return false;
    MemoryStream stream(png);
    png_set_read_fn(decoder.png(), &stream, ReadFromStream);
    png_set_user_limits(decoder.png(), kMaxPictureSide, kMaxPictureSide);
    // No chunk can be longer than the data it comes in.
    png_set_chunk_malloc_max(decoder.png(), png.size() + 1);

    Header header;
    if (!ReadHeader(decoder.png(), decoder.info(), order, &header))
        return false;
    const std::uint64_t width = header.width, height = header.height;
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        header.channels != kRgbChannels || header.bit_depth != kEightBits ||
        header.row_bytes != width * kRgbChannels)
        return false;
    if (header.row_bytes * height > kMaxInflation * png.size())
        return false;

    std::vector<std::uint8_t*> rows = target(static_cast<int>(width), static_cast<int>(height));
    if (rows.size() != height)
        return false;
    return ReadImage(decoder.png(), rows.data(), order, header);
}

std::optional<RgbPicture> DecodePng(std::span<const std::uint8_t> png) {
    RgbPicture picture;
    const auto intoPicture = [&picture](int width, int height) {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * kRgbChannels;
        picture.width = width;
        picture.height = height;
        picture.rows.resize(rowBytes * static_cast<std::size_t>(height));
        std::vector<std::uint8_t*> rows(static_cast<std::size_t>(height));
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = picture.rows.data() + y * rowBytes;
        return rows;
    };
    if (!DecodePngInto(png, ChannelOrder::Rgb, intoPicture))
        return std::nullopt;
    return picture;
}

} // namespace support
