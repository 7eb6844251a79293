/*
 * Reads and replaces the output volume under a mutex, so threads can share it.
 */
#include "platform/services/sound/WaveOutService.h"

namespace ce {

DWORD WaveOutService::volume() const {
    std::lock_guard guard(m_mutex);
    return m_volume;
}

void WaveOutService::set_volume(DWORD volume) {
    std::lock_guard guard(m_mutex);
    m_volume = volume;
}

} // namespace ce
