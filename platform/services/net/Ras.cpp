/*
 * Answers the remote-access calls from the device's NetService: one lists the dial-up connections
 * that are up, the other hangs one up. Both check what they can first, then find the service of
 * the current device and hold the device lock around its Locked methods.
 */
#include "platform/services/net/Ras.h"

#include "platform/kernel/Device.h"
#include "platform/services/net/NetService.h"

#include <algorithm>
#include <mutex>

namespace ce {

DWORD RasEnumConnections(RASCONN* connections, DWORD* size, DWORD* count) {
    if (!size || !count)
        return ERROR_INVALID_PARAMETER;
    if (connections && connections->dwSize != sizeof(RASCONN))
        return ERROR_INVALID_SIZE;
    Device& device = CurrentDevice();
    auto& net = device.service<NetService>();
    std::lock_guard guard(device.lock());
    const auto& up = net.ConnectionsLocked();
    const DWORD needed = static_cast<DWORD>(up.size() * sizeof(RASCONN));
    // A null buffer counts as no room, whatever *size says. With two connections up, such a call
    // gets ERROR_BUFFER_TOO_SMALL and 2 * sizeof(RASCONN) in *size, which is how a caller learns
    // what to allocate. With none up, needed is 0 and the call succeeds with a count of 0.
    const DWORD room = connections ? *size : 0;
    *size = needed;
    if (needed > room) {
        *count = 0;
        return up.empty() ? ERROR_SUCCESS : ERROR_BUFFER_TOO_SMALL;
    }
    for (std::size_t i = 0; i < up.size(); ++i) {
        RASCONN& entry = connections[i];
        // Clearing the entry first also sets dwSize and leaves the name zero-terminated, since at
        // most 20 of its 21 characters are copied.
        entry = RASCONN{};
        entry.hrasconn = up[i].handle;
        const std::size_t n = std::min<std::size_t>(up[i].entryName.size(), RAS_MaxEntryName);
        std::copy_n(up[i].entryName.begin(), n, entry.szEntryName);
    }
    *count = static_cast<DWORD>(up.size());
    return ERROR_SUCCESS;
}

DWORD RasHangUp(HRASCONN connection) {
    Device& device = CurrentDevice();
    auto& net = device.service<NetService>();
    std::lock_guard guard(device.lock());
    return net.HangUpLocked(connection) ? ERROR_SUCCESS : ERROR_NO_CONNECTION;
}

} // namespace ce
