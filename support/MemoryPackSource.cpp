/*
 * Serves reads by copying from the caller's block, which must outlive the source because only a
 * span is kept.
 */
#include "support/MemoryPackSource.h"

#include <cstring>

namespace support {

bool MemoryPackSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) {
    if (offset > m_bytes.size() || buffer.size() > m_bytes.size() - offset)
        return false;
    if (!buffer.empty())
        std::memcpy(buffer.data(), m_bytes.data() + offset, buffer.size());
    return true;
}

} // namespace support
