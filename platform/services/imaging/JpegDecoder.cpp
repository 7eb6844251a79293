#include "platform/services/imaging/ImageDecoders.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After the library's own header, which it needs.
#include <jerror.h>

namespace ce {

namespace {

constexpr long kMaxDecoderMemory = 256L * 1024L * 1024L;
constexpr BYTE kOpaque = 255;

// The library reports a fatal error by calling error_exit, which must not return; it jumps back to
// the decoder's frame, where only objects made before the jump point live.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnFatalError(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::longjmp(trap->jump, 1);
}

void OnMessage(j_common_ptr) {} // warnings about damaged data are not the phone's to print

// Bytes that end before the last pixel are no whole picture, yet the library would fill the rest in
// grey and go on; so running out ends decoding as a fatal error does. That also keeps a few header
// bytes that claim a large picture from costing a whole decode of nothing.
void OnWarning(j_common_ptr info, int level) {
    constexpr int kWarningLevel = -1;
    if (level == kWarningLevel && info->err->msg_code == JWRN_JPEG_EOF)
        OnFatalError(info);
}

// Everything the jump may come back to lives here, outside the frame that sets the jump point, so no
// local of that frame is changed between the two.
struct Session {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    DecodedImage image;
    std::vector<BYTE> row;
    bool created = false;
};

bool Decode(std::span<const BYTE> bytes, Session& s) {
    s.info.err = jpeg_std_error(&s.trap.manager);
    s.trap.manager.error_exit = OnFatalError;
    s.trap.manager.output_message = OnMessage;
    s.trap.manager.emit_message = OnWarning;
    if (setjmp(s.trap.jump))
        return false;
    jpeg_create_decompress(&s.info);
    s.created = true;
    s.info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK ||
        !DecodedImage::SizeAllowed(s.info.image_width, s.info.image_height))
        return false;
    s.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s.info);
    s.image.width = static_cast<int>(s.info.output_width);
    s.image.height = static_cast<int>(s.info.output_height);
    s.image.pixels.resize(static_cast<std::size_t>(s.image.width) * s.image.height *
                          DecodedImage::kBytesPerPixel);
    s.row.resize(static_cast<std::size_t>(s.image.width) * s.info.output_components);
    while (s.info.output_scanline < s.info.output_height) {
        const auto y = s.info.output_scanline;
        JSAMPROW rows[1] = {s.row.data()};
        if (jpeg_read_scanlines(&s.info, rows, 1) != 1)
            return false;
        BYTE* out = s.image.pixels.data() +
                    static_cast<std::size_t>(y) * s.image.width * DecodedImage::kBytesPerPixel;
        for (int x = 0; x < s.image.width; ++x, out += DecodedImage::kBytesPerPixel) {
            const BYTE* p = s.row.data() + static_cast<std::size_t>(x) * s.info.output_components;
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            out[3] = kOpaque;
        }
    }
    jpeg_finish_decompress(&s.info);
    return true;
}

} // namespace

std::optional<DecodedImage> DecodeJpeg(std::span<const BYTE> bytes) {
    if (bytes.empty())
        return std::nullopt;
    Session session;
    bool decoded = Decode(bytes, session);
    if (session.created)
        jpeg_destroy_decompress(&session.info);
    if (!decoded)
        return std::nullopt;
    return std::move(session.image);
}

} // namespace ce
