#pragma once
// An image pack file on the device, read through the C runtime's binary streams. The stream is
// closed when the source goes.

#include "support/PackSource.h"

#include "platform/kernel/Stdio.h"

#include <memory>
#include <string>

namespace support {

class FilePackSource final : public PackSource {
public:
    explicit FilePackSource(const std::u16string& path);

    explicit operator bool() const { return static_cast<bool>(m_stream); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override;
    std::uint64_t size() const override { return m_size; }

private:
    struct Closer {
        void operator()(ce::FILE* stream) const { ce::fclose(stream); }
    };

    std::unique_ptr<ce::FILE, Closer> m_stream;
    std::uint64_t m_size = 0;
};

} // namespace support
