#pragma once
// The picture formats the imaging library reads, each from bytes in memory. Every decoder answers
// null for bytes that are not a whole, valid picture of its format within DecodedImage's limits.

#include "platform/services/imaging/DecodedImage.h"

#include <optional>
#include <span>

namespace ce {

enum class ImageFormat { Unknown, Png, Jpeg, Bmp };

// By the signature at the start of the bytes.
ImageFormat DetectImageFormat(std::span<const BYTE> bytes);

std::optional<DecodedImage> DecodePng(std::span<const BYTE> bytes);
std::optional<DecodedImage> DecodeJpeg(std::span<const BYTE> bytes);
// Uncompressed Windows bitmaps of 1, 4, 8, 24 or 32 bits a pixel, bottom-up or top-down.
std::optional<DecodedImage> DecodeBmp(std::span<const BYTE> bytes);

// Whichever of the above the signature names.
std::optional<DecodedImage> DecodeImage(std::span<const BYTE> bytes);

} // namespace ce
