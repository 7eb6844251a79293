/*
 * Reads and writes whole files through streams that their owner closes on every return path.
 */
#include "tasks/DeviceFile.h"

namespace taskwarden {

std::optional<std::string> ReadWholeFile(const std::u16string& path) {
    DeviceStream stream(ce::_wfopen(path.c_str(), u"rb"));
    if (!stream)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const std::size_t got = ce::fread(buffer, 1, sizeof buffer, stream.get());
        bytes.append(buffer, got);
        // A full buffer means another round: a file of exactly 4096 bytes ends on a second read of
        // 0.
        if (got < sizeof buffer)
            break;
    }
    return bytes;
}

bool WriteWholeFile(const std::u16string& path, std::string_view bytes) {
    DeviceStream stream(ce::_wfopen(path.c_str(), u"wb"));
    if (!stream)
        return false;
    const std::size_t written = ce::fwrite(bytes.data(), 1, bytes.size(), stream.get());
    // Closing flushes buffered bytes, so its result counts too; release() prevents a second close.
    return written == bytes.size() && ce::fclose(stream.release()) == 0;
}

} // namespace taskwarden
