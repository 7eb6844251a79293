/*
 * Maps addresses to the Internet network and hands out connection handles whose first statuses are
 * chosen when the connection is established. ConnMgrEstablishConnection builds that queue from the
 * net service's condition, puts it in a ConnectionObject and has the service track the object, so
 * that a later hang-up can reach it. Waits on the handle then deliver the statuses, and
 * ConnMgrConnectionStatus reads the last one delivered.
 */
#include "platform/services/net/ConnMgr.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/net/ConnectionObject.h"
#include "platform/services/net/NetService.h"

#include <mutex>
#include <string_view>

namespace ce {

namespace {
constexpr std::u16string_view kSchemeEnd = u"://";

// Null also when the handle names another kind of kernel object, which callers answer with
// E_INVALIDARG.
std::shared_ptr<ConnectionObject> ConnectionOf(Device& device, HANDLE handle) {
    return std::dynamic_pointer_cast<ConnectionObject>(device.Object(handle));
}
} // namespace

HRESULT ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index) {
    if (!url || !network)
        return E_INVALIDARG;
    const std::u16string_view address(url);
    const std::size_t scheme = address.find(kSchemeEnd);
    // Something must stand before the separator: "://host" is refused because it is found at
    // position 0.
    if (scheme == std::u16string_view::npos || scheme == 0)
        return E_INVALIDARG;
    *network = IID_DestNetInternet;
    if (index)
        *index = 0;
    return S_OK;
}

HRESULT ConnMgrEstablishConnection(const CONNMGR_CONNECTIONINFO* info, HANDLE* connection) {
    if (!info || !connection)
        return E_INVALIDARG;
    // guidDestNet counts only when dwParams marks it as valid; otherwise its content is ignored.
    if ((info->dwParams & CONNMGR_PARAM_GUIDDESTNET) && !(info->guidDestNet == IID_DestNetInternet))
        return E_INVALIDARG;
    Device& device = CurrentDevice();
    auto& net = device.service<NetService>();
    std::shared_ptr<ConnectionObject> object;
    {
        // One hold of the lock covers reading the condition and path as well as tracking the
        // object, so the statuses match a single state of the network.
        std::lock_guard guard(device.lock());
        const bool path = net.PathAvailableLocked();
        std::deque<DWORD> statuses;
        ConnectionObject::ConnectedHook onConnected;
        if (info->bDisabled) {
            // Only a question: is there a path without dialling?
            statuses.push_back(path ? CONNMGR_STATUS_CONNECTED : CONNMGR_STATUS_NOPATHTODESTINATION);
        } else if (path) {
            statuses.push_back(CONNMGR_STATUS_CONNECTED);
            // A path under Dial means that a dial-up connection is up. The hook gets its handle
            // from DialLocked, so the object learns what it runs over and a hang-up can disconnect
            // it.
            if (net.ConditionLocked() == NetworkCondition::Dial)
                onConnected = [&net] { return net.DialLocked(); };
        } else if (net.ConditionLocked() == NetworkCondition::Dial) {
            statuses = {CONNMGR_STATUS_WAITINGCONNECTION, CONNMGR_STATUS_CONNECTED};
            // Dialling waits until the connected status is delivered, by the second wait on the
            // handle; the first delivers only the waiting status.
            onConnected = [&net] { return net.DialLocked(); };
        } else {
            statuses = {CONNMGR_STATUS_WAITINGCONNECTION, CONNMGR_STATUS_CONNECTIONFAILED};
        }
        object = std::make_shared<ConnectionObject>(std::move(statuses), std::move(onConnected));
        net.TrackLocked(object);
    }
    *connection = device.AddHandle(object);
    return S_OK;
}

HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status) {
    if (!status)
        return E_INVALIDARG;
    Device& device = CurrentDevice();
    std::lock_guard guard(device.lock());
    auto object = ConnectionOf(device, connection);
    if (!object)
        return E_INVALIDARG;
    *status = object->status();
    return S_OK;
}

HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG) {
    // The dial-up connection under it stays up, cached or not, until it is hung up.
    Device& device = CurrentDevice();
    {
        // Checked before closing, so a handle to some other kernel object is refused rather than
        // closed.
        std::lock_guard guard(device.lock());
        if (!ConnectionOf(device, connection))
            return E_INVALIDARG;
    }
    return device.CloseHandle(connection) ? S_OK : E_INVALIDARG;
}

} // namespace ce
