#pragma once
// The device's network: its condition (a path is there, is there once dialled, or is not there), the
// dial-up connections that are up, and what was hung up. The connection manager, remote access and
// the URL download consult it. Everything here is guarded by the device lock.

#include "platform/kernel/Device.h"
#include "platform/services/net/Ras.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

class ConnectionObject;

enum class NetworkCondition {
    On,   // a path to every network is available
    Dial, // a path exists only while a dial-up connection is up
    Off,  // nothing can be reached; connecting fails
};

std::string_view NetworkConditionName(NetworkCondition condition);
bool ParseNetworkCondition(std::string_view name, NetworkCondition& condition);

class NetService final : public DeviceService {
public:
    explicit NetService(Device& device) : m_device(device) {}

    struct RasConnection {
        HRASCONN handle;
        std::u16string entryName;
    };

    // These take the device lock themselves.
    NetworkCondition condition() const;
    // Turning the network off drops every dial-up connection.
    void SetCondition(NetworkCondition condition);
    std::vector<RasConnection> Connections() const;
    // Every connection hung up so far, in order: by RasHangUp or by the network going off.
    std::vector<RasConnection> HangUps() const;

    // For the platform's own calls, with the device lock held.
    NetworkCondition ConditionLocked() const { return m_condition; }
    bool PathAvailableLocked() const;
    HRASCONN DialLocked();
    bool HangUpLocked(HRASCONN connection);
    const std::vector<RasConnection>& ConnectionsLocked() const { return m_connections; }
    // Connections made through the manager, told when the dial-up connection under them goes.
    void TrackLocked(const std::shared_ptr<ConnectionObject>& connection);

private:
    Device& m_device;
    NetworkCondition m_condition = NetworkCondition::On;
    std::vector<RasConnection> m_connections;
    std::vector<RasConnection> m_hangUps;
    std::vector<std::weak_ptr<ConnectionObject>> m_tracked;
    std::uint32_t m_nextRas = 1;
};

} // namespace ce
