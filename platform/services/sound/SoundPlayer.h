#pragma once
// The per-device sound player behind PlaySound: the sound playing now, if any, and every sound that
// played, with its device path and the device tick it began at.

#include "platform/kernel/Device.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ce {

struct PlayedSound {
    std::u16string path; // the device path as the file system knows it
    std::uint64_t started = 0; // device ticks
    DWORD length_ms = 0; // how long its wave data plays
};

enum class SoundRepeat { Once, Loop };

class SoundPlayer final : public DeviceService {
public:
    explicit SoundPlayer(Device&) {}

    // A new sound ends the one playing, as the phone's player does.
    void Play(PlayedSound sound, SoundRepeat repeat);
    // Ends the sound playing now (it stays recorded as played).
    void Stop();
    // Whether a sound is playing at device tick `now`.
    bool Playing(std::uint64_t now) const;
    std::optional<PlayedSound> last() const;
    std::vector<PlayedSound> played() const;

private:
    mutable std::mutex m_mutex;
    std::vector<PlayedSound> m_played;
    std::optional<std::uint64_t> m_playingUntil; // device ticks
};

} // namespace ce
