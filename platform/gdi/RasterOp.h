#pragma once
// Ternary raster operations. A raster operation code names, in bits 16 to 23, the result for each of
// the eight combinations of pattern, source and destination bits; every bit of a pixel is combined
// on its own, so one rule serves 24-bit colours and 1-bit pixels (held as black or white) alike.

#include "platform/kernel/Types.h"

#include <cstdint>

namespace ce {

constexpr BYTE RopCode(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}

// The result depends on the source when flipping the source bit changes some entry of the table.
constexpr bool RopUsesSource(BYTE code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}
constexpr bool RopUsesPattern(BYTE code) {
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

constexpr std::uint32_t ApplyRop(BYTE code, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
    switch (code) {
    case 0x00:
        return 0; // BLACKNESS
    case 0xFF:
        return ~0u; // WHITENESS
    case 0xCC:
        return source; // SRCCOPY
    case 0x88:
        return source & dest; // SRCAND
    case 0xEE:
        return source | dest; // SRCPAINT
    case 0x66:
        return source ^ dest; // SRCINVERT
    case 0x44:
        return source & ~dest; // SRCERASE
    case 0x33:
        return ~source; // NOTSRCCOPY
    case 0x55:
        return ~dest; // DSTINVERT
    case 0xF0:
        return pattern; // PATCOPY
    case 0x5A:
        return pattern ^ dest; // PATINVERT
    case 0xAA:
        return dest;
    default:
        break;
    }
    std::uint32_t result = 0;
    for (int index = 0; index < 8; ++index) {
        if (((code >> index) & 1) == 0)
            continue;
        result |= ((index & 4) ? pattern : ~pattern) & ((index & 2) ? source : ~source) &
                  ((index & 1) ? dest : ~dest);
    }
    return result;
}

} // namespace ce
