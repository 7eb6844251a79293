#pragma once
// The per-device state of the Bluetooth radio.

#include "platform/kernel/Device.h"
#include "platform/services/bluetooth/Bluetooth.h"

#include <mutex>

namespace ce {

class BluetoothService final : public DeviceService {
public:
    explicit BluetoothService(Device& device) : m_device(device) {}

    DWORD mode() const;
    // False for a mode outside BTH_POWER_OFF..BTH_DISCOVERABLE, which leaves the radio as it is.
    bool set_mode(DWORD mode);

private:
    Device& m_device;
    mutable std::mutex m_mutex;
    DWORD m_mode = BTH_POWER_OFF;
};

} // namespace ce
