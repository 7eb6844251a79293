#pragma once
// Turns a row of 8-bit R G B pixels into B G R in place (or back: the swap is its own inverse).

#include <cstdint>
#include <span>

namespace support {

void SwapRedAndBlue(std::span<std::uint8_t> rgbRow);

} // namespace support
