#pragma once
// What the sound player needs of a wave file: that it is one ("RIFF" ... "WAVE" with a "fmt " chunk
// before its "data" chunk) and how long its data plays.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <optional>
#include <span>

namespace ce {

struct WaveInfo {
    WORD channels = 0;
    DWORD samples_per_second = 0;
    DWORD bytes_per_second = 0;
    std::uint64_t data_bytes = 0; // as much of the data chunk as the file holds
    DWORD length_ms = 0;
};

// How many leading bytes of a file ReadWaveInfo looks at: room for the header chunks that come
// before the data of any ordinary wave file.
inline constexpr std::size_t kWaveHeaderBytes = 4096;

// Reads the wave header from the first bytes of a file of `fileSize` bytes. Nothing for a file that
// is not a wave file, or one whose format says its data never plays (no bytes per second).
std::optional<WaveInfo> ReadWaveInfo(std::span<const std::uint8_t> head, std::uint64_t fileSize);

} // namespace ce
