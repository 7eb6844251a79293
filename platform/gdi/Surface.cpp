#include "platform/gdi/Surface.h"

#include <algorithm>

namespace ce {

Surface::Surface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(StrideFor(m_width)),
      m_bits(static_cast<std::size_t>(m_stride) * m_height) {}

void Surface::Fill(COLORREF colour) {
    if (m_width == 0 || m_height == 0)
        return;
    BYTE* first = row(m_height - 1); // the lowest row comes first in memory
    for (int x = 0; x < m_width; ++x) {
        first[x * kBytesPerPixel] = GetBValue(colour);
        first[x * kBytesPerPixel + 1] = GetGValue(colour);
        first[x * kBytesPerPixel + 2] = GetRValue(colour);
    }
    const std::size_t used = static_cast<std::size_t>(m_width) * kBytesPerPixel;
    for (int y = 0; y < m_height - 1; ++y)
        std::copy_n(first, used, row(y));
}

} // namespace ce
