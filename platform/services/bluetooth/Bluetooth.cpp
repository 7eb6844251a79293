/*
 * Forwards the radio mode calls to the current device's BluetoothService and turns its answers
 * into Win32 codes, which the API returns as int.
 */
#include "platform/services/bluetooth/Bluetooth.h"

#include "platform/services/bluetooth/BluetoothService.h"

namespace ce {

int BthGetMode(DWORD* mode) {
    if (!mode)
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    *mode = CurrentDevice().service<BluetoothService>().mode();
    return static_cast<int>(ERROR_SUCCESS);
}

int BthSetMode(DWORD mode) {
    // The service does the range check, and a refused mode changes nothing.
    if (!CurrentDevice().service<BluetoothService>().set_mode(mode))
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    return static_cast<int>(ERROR_SUCCESS);
}

} // namespace ce
