/*
 * Walks the chunks of a RIFF file from its first bytes to find the format and the size of the
 * sound data, and derives the playing time from them.
 */
#include "platform/services/sound/WaveFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ce {

namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kRiffHeader = 12;
constexpr std::size_t kFormatBytes = 16;

// Built byte by byte, so neither the alignment of the buffer nor the byte order of the host
// matters.
std::uint32_t Little32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

} // namespace

std::optional<WaveInfo> ReadWaveInfo(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    if (head.size() < kRiffHeader || !Tag(head.data(), "RIFF") || !Tag(head.data() + 8, "WAVE"))
        return std::nullopt;
    std::optional<WaveInfo> format;
    // Offsets are 64-bit, so a chunk size near the 32-bit limit cannot wrap them; it moves past
    // the head and ends the loop.
    std::uint64_t at = kRiffHeader;
    while (at + kChunkHeader <= head.size()) {
        const std::uint8_t* chunk = head.data() + at;
        const std::uint64_t size = Little32(chunk + 4);
        const std::uint64_t body = at + kChunkHeader;
        if (Tag(chunk, "fmt ")) {
            // A longer format chunk is accepted, but its first 16 bytes must lie within the head.
            if (size < kFormatBytes || body + kFormatBytes > head.size())
                return std::nullopt;
            WaveInfo info;
            info.channels = Little16(head.data() + body + 2);
            info.samples_per_second = Little32(head.data() + body + 4);
            info.bytes_per_second = Little32(head.data() + body + 8);
            // A zero byte rate is refused here because the length below is divided by it.
            if (info.channels == 0 || info.bytes_per_second == 0)
                return std::nullopt;
            format = info;
        } else if (Tag(chunk, "data")) {
            // The length needs the byte rate, so data ahead of the format is refused.
            if (!format)
                return std::nullopt;
            // A file cut short plays what it holds.
            format->data_bytes = std::min(size, fileSize > body ? fileSize - body : 0);
            // 88200 bytes at 44100 bytes per second give 2000 ms. The product is 64-bit, and the
            // result is capped to fit a DWORD.
            const std::uint64_t ms = format->data_bytes * 1000 / format->bytes_per_second;
            format->length_ms = static_cast<DWORD>(std::min<std::uint64_t>(ms, std::numeric_limits<DWORD>::max()));
            return format;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    // The head ended before a data chunk was found.
    return std::nullopt;
}

} // namespace ce
