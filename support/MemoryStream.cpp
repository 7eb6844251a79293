/*
 * Keeps a read position over a borrowed block. Seek may put it past the end, and Read then returns
 * 0 without touching the block.
 */
#include "support/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace support {

std::size_t MemoryStream::Read(void* buffer, std::size_t size, std::size_t count) {
    if (m_block.empty() || size == 0 || count == 0 || m_position >= m_block.size())
        return 0;
    const std::size_t remaining = m_block.size() - m_position;
    // A size × count too large for size_t counts as a request for everything left.
    const std::size_t wanted =
        count > std::numeric_limits<std::size_t>::max() / size ? remaining : size * count;
    const std::size_t copied = std::min(wanted, remaining);
    std::memcpy(buffer, m_block.data() + m_position, copied);
    // Advances by bytes, including a partial last item: with 10 bytes left, three items of 4 copy
    // all 10 and return 2.
    m_position += copied;
    return copied / size;
}

int MemoryStream::Seek(std::int64_t offset, int origin) {
    std::int64_t base = 0;
    switch (origin) {
    case kSeekSet:
        base = 0;
        break;
    case kSeekCur:
        base = static_cast<std::int64_t>(m_position);
        break;
    case kSeekEnd:
        base = static_cast<std::int64_t>(m_block.size());
        break;
    default:
        return -1;
    }
    // Saturate rather than overflow on absurd offsets; a position past the end reads nothing.
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target))
        target = offset < 0 ? 0 : std::numeric_limits<std::int64_t>::max();
    m_position = static_cast<std::size_t>(std::max<std::int64_t>(target, 0));
    return 0;
}

} // namespace support
