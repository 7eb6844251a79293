// Sound files come from wherever a program found them. Whatever their first bytes and size, reading
// the header must end without fault, and what it accepts must be playable: a format with channels
// and a byte rate, no more data than the file holds after its header, and a length that agrees.

#include "platform/services/sound/WaveFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first eight bytes say how much longer than its head the file claims to be.
    std::uint64_t extra = 0;
    if (size >= sizeof extra) {
        std::memcpy(&extra, data, sizeof extra);
        data += sizeof extra;
        size -= sizeof extra;
    }
    const std::span<const std::uint8_t> head(data, std::min(size, ce::kWaveHeaderBytes));
    const std::uint64_t fileSize = size + (extra >> 16);
    const auto info = ce::ReadWaveInfo(head, fileSize);
    if (!info)
        return 0;
    Require(info->channels > 0 && info->bytes_per_second > 0);
    Require(info->data_bytes <= fileSize);
    const std::uint64_t ms = info->data_bytes * 1000 / info->bytes_per_second;
    Require(info->length_ms == (ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : ms));
    return 0;
}
