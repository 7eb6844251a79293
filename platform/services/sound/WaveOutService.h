#pragma once
// The per-device state of the sound device: the output volume of its one wave device.

#include "platform/kernel/Device.h"

#include <mutex>

namespace ce {

class WaveOutService final : public DeviceService {
public:
    // Out of the box both channels play at level 4 of 5, as the phone's stock volume settings say.
    static constexpr DWORD kStockVolume = 0xCCCCCCCCu;

    explicit WaveOutService(Device&) {}

    DWORD volume() const;
    void set_volume(DWORD volume);

private:
    mutable std::mutex m_mutex;
    DWORD m_volume = kStockVolume;
};

} // namespace ce
