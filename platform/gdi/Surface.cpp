/*
 * Creates, fills and copies 24-bit pictures, working row by row through row(), which hides the
 * bottom-up memory order. Storage can be handed in at construction and taken out again, so pixel
 * memory can pass from one surface to the next.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ce {

Surface::Surface(int width, int height, Contents contents) : Surface(width, height, contents, Storage{}) {}

Surface::Surface(int width, int height, Contents contents, Storage storage)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(StrideFor(m_width)),
      m_bits(std::move(storage)) {
    m_bits.resize(static_cast<std::size_t>(m_stride) * m_height);
    // Needed even after the resize: reused storage still holds old pixels, and newly grown bytes
    // are left unset.
    if (contents == Contents::Black)
        std::fill(m_bits.begin(), m_bits.end(), BYTE{0});
}

Surface::Storage Surface::TakeStorage() {
    // The sides go to 0 with the bytes, so contains() refuses every position afterwards.
    m_width = m_height = m_stride = 0;
    return std::exchange(m_bits, Storage{});
}

void Surface::Fill(COLORREF colour) {
    if (m_width == 0 || m_height == 0)
        return;
    // One row is built pixel by pixel and then copied to the others.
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

void Surface::CopyArea(const Surface& from, const RECT& area) {
    // Both pictures use the same coordinates: columns 5 to 50 between widths 40 and 30 become 5 to
    // 30, or 75 bytes a row.
    const int left = std::max<int>(0, area.left);
    const int top = std::max<int>(0, area.top);
    const int right = std::min({static_cast<int>(area.right), m_width, from.m_width});
    const int bottom = std::min({static_cast<int>(area.bottom), m_height, from.m_height});
    if (right <= left || bottom <= top)
        return;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * kBytesPerPixel;
    for (int y = top; y < bottom; ++y)
        std::memcpy(row(y) + left * kBytesPerPixel, from.row(y) + left * kBytesPerPixel, bytes);
}

} // namespace ce
