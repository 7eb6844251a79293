/*
 * Holds the radio mode under a mutex and publishes each accepted change as a device state value.
 */
#include "platform/services/bluetooth/BluetoothService.h"

#include "platform/services/state/StateValues.h"

namespace ce {

DWORD BluetoothService::mode() const {
    std::lock_guard guard(m_mutex);
    return m_mode;
}

bool BluetoothService::set_mode(DWORD mode) {
    if (mode > BTH_DISCOVERABLE)
        return false;
    {
        // The inner scope ends the lock before publishing, so PublishState runs without the mutex
        // held.
        std::lock_guard guard(m_mutex);
        m_mode = mode;
    }
    PublishState(m_device, kBluetoothStateKey, kBluetoothModeValue, mode);
    return true;
}

} // namespace ce
