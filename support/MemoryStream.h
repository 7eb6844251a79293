#pragma once
// A read position over a memory block that the caller owns, with the C stream's read and seek
// semantics; it feeds PNG bytes to the decoder.

#include <cstddef>
#include <cstdint>
#include <span>

namespace support {

class MemoryStream {
public:
    static constexpr int kSeekSet = 0;
    static constexpr int kSeekCur = 1;
    static constexpr int kSeekEnd = 2;

    MemoryStream() = default;
    explicit MemoryStream(std::span<const std::uint8_t> block) : m_block(block) {}

    // Copies as many bytes of size × count as remain, advances, and returns the number of whole
    // items copied: 0 at the end and for an empty block.
    std::size_t Read(void* buffer, std::size_t size, std::size_t count);
    // 0 on success, -1 for an unknown origin. A position before the start becomes the start.
    int Seek(std::int64_t offset, int origin);

    std::size_t position() const { return m_position; }
    std::size_t length() const { return m_block.size(); }

private:
    std::span<const std::uint8_t> m_block;
    std::size_t m_position = 0;
};

} // namespace support
