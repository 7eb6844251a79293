/*
 * Keeps a log of played sounds and the tick at which the current one ends; nothing runs in the
 * background, so Playing just compares ticks.
 */
#include "platform/services/sound/SoundPlayer.h"

#include <limits>

namespace ce {

void SoundPlayer::Play(PlayedSound sound, SoundRepeat repeat) {
    std::lock_guard guard(m_mutex);
    // A sound of 1200 ms started at tick 5000 plays until 6200, where Playing turns false. A loop
    // gets the largest tick, so Stop or another Play ends it.
    m_playingUntil = repeat == SoundRepeat::Loop ? std::numeric_limits<std::uint64_t>::max()
                                                 : sound.started + sound.length_ms;
    m_played.push_back(std::move(sound));
}

void SoundPlayer::Stop() {
    std::lock_guard guard(m_mutex);
    m_playingUntil.reset();
}

bool SoundPlayer::Playing(std::uint64_t now) const {
    std::lock_guard guard(m_mutex);
    return m_playingUntil && now < *m_playingUntil;
}

std::optional<PlayedSound> SoundPlayer::last() const {
    std::lock_guard guard(m_mutex);
    if (m_played.empty())
        return std::nullopt;
    return m_played.back();
}

std::vector<PlayedSound> SoundPlayer::played() const {
    std::lock_guard guard(m_mutex);
    return m_played;
}

} // namespace ce
