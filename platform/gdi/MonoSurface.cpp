/*
 * Sizes a 1-bit picture, taking negative sides as 0, and fills it in one colour, row padding
 * included.
 */
#include "platform/gdi/MonoSurface.h"

#include <algorithm>

namespace ce {

MonoSurface::MonoSurface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(StrideFor(m_width)),
      m_bits(static_cast<std::size_t>(m_stride) * m_height) {}

void MonoSurface::Fill(bool white) {
    std::fill(m_bits.begin(), m_bits.end(), white ? 0xFF : 0x00);
}

} // namespace ce
