#pragma once
// The exported picture: a 24-bit, uncompressed, bottom-up Windows bitmap file of the image's size.

#include "platform/services/imaging/Imaging.h"

#include <span>
#include <string>
#include <vector>

namespace facefetch {

inline constexpr ce::LONG kPixelsPerMetre = 3780;   // 96 dots an inch
inline constexpr ce::WORD kBitmapFileType = 0x4D42; // "BM"
inline constexpr ce::WORD kBitsPerPixel = 24;

// The file's bytes for `rows`: `height` rows of the DIB layout (bottom row first, each padded to a
// multiple of four bytes).
std::vector<ce::BYTE> BitmapFileBytes(int width, int height, std::span<const ce::BYTE> rows);

// Draws the image into a fresh section and writes the file, creating or truncating it. When the
// image cannot be drawn (no screen context, section or memory context) the file still holds a
// picture of the image's size, black, so a reader always finds a whole bitmap. False when the file
// cannot be created or written whole.
bool WritePictureFile(const std::u16string& path, ce::IImage& image);

} // namespace facefetch
