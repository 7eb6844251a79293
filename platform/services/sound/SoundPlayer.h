#pragma once
// The per-device sound player behind PlaySound: the sound playing now, if any, and every sound that
// played, with its device path and the device tick it began at.

#include "platform/kernel/Device.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ce {

struct PlayedSound {
    std::u16string path; // the device path as the file system knows it
    DWORD started = 0;   // device ticks
    DWORD length_ms = 0; // how long its wave data plays
};

class SoundPlayer final : public DeviceService {
public:
    explicit SoundPlayer(Device&) {}

    void Play(PlayedSound sound);
    // Ends the sound playing now (it stays recorded as played).
    void Stop();
    // Whether a sound is playing at device tick `now`.
    bool Playing(DWORD now) const;
    std::optional<PlayedSound> last() const;
    std::vector<PlayedSound> played() const;

private:
    mutable std::mutex m_mutex;
    std::vector<PlayedSound> m_played;
    std::optional<DWORD> m_playingUntil;
};

} // namespace ce
