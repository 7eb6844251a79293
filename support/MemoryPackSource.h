#pragma once
// An image pack held in memory by the caller.

#include "support/PackSource.h"

namespace support {

class MemoryPackSource final : public PackSource {
public:
    explicit MemoryPackSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override;
    std::uint64_t size() const override { return m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace support
