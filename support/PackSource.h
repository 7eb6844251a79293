#pragma once
// Where an image pack's bytes come from: a file on the device, or a block of memory.

#include <cstdint>
#include <span>

namespace support {

class PackSource {
public:
    virtual ~PackSource() = default;
    // The whole of `buffer` from `offset`, or false when the source does not hold that many bytes.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) = 0;
    virtual std::uint64_t size() const = 0;
};

} // namespace support
