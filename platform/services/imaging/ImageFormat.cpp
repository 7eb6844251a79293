/*
 * Picks a decoder by comparing the leading bytes with fixed signatures, then hands that decoder
 * the whole buffer. The choice rests on the signature alone, so a picture that starts well but is
 * damaged further on is refused by the decoder, not here.
 */
#include "platform/services/imaging/ImageDecoders.h"

#include <algorithm>
#include <array>

namespace ce {

namespace {

constexpr std::array<BYTE, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<BYTE, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};
constexpr std::array<BYTE, 2> kBmpSignature = {'B', 'M'};

template <std::size_t N> bool StartsWith(std::span<const BYTE> bytes, const std::array<BYTE, N>& signature) {
    // The size test comes first because std::equal reads N bytes of the input: a two-byte buffer
    // fails the PNG and JPEG tests without being read.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

} // namespace

ImageFormat DetectImageFormat(std::span<const BYTE> bytes) {
    if (StartsWith(bytes, kPngSignature))
        return ImageFormat::Png;
    if (StartsWith(bytes, kJpegSignature))
        return ImageFormat::Jpeg;
    if (StartsWith(bytes, kBmpSignature))
        return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

std::optional<DecodedImage> DecodeImage(std::span<const BYTE> bytes) {
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png:
        return DecodePng(bytes);
    case ImageFormat::Jpeg:
        return DecodeJpeg(bytes);
    case ImageFormat::Bmp:
        return DecodeBmp(bytes);
    case ImageFormat::Unknown:
        break;
    }
    return std::nullopt;
}

} // namespace ce
