#include "support/FilePackSource.h"

#include <limits>

namespace support {

FilePackSource::FilePackSource(const std::u16string& path) : m_stream(ce::_wfopen(path.c_str(), u"rb")) {
    if (!m_stream)
        return;
    // Knowing the size up front lets every offset and length of the directory be checked before
    // anything is read or allocated for it.
    if (ce::fseek(m_stream.get(), 0, SEEK_END) != 0) {
        m_stream.reset();
        return;
    }
    const long end = ce::ftell(m_stream.get());
    if (end < 0) {
        m_stream.reset();
        return;
    }
    m_size = static_cast<std::uint64_t>(end);
}

bool FilePackSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) {
    if (!m_stream || offset > m_size || buffer.size() > m_size - offset)
        return false;
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ||
        ce::fseek(m_stream.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return ce::fread(buffer.data(), 1, buffer.size(), m_stream.get()) == buffer.size();
}

} // namespace support
