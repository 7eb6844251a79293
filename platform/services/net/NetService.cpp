/*
 * Holds the device's network condition and its dial-up connections, and tells connection objects
 * when the one they run over goes. DialLocked reuses a connection that is up and adds one only
 * when the list is empty; HangUpLocked removes and records it. Methods ending in Locked rely on
 * the caller holding the device lock, while SetCondition and the plain readers take it themselves.
 */
#include "platform/services/net/NetService.h"

#include "platform/services/net/ConnectionObject.h"
#include "platform/services/net/ConnMgr.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace ce {

namespace {
constexpr std::u16string_view kDialUpEntry = u"Cellular Line";

struct ConditionName {
    NetworkCondition condition;
    std::string_view name;
};
constexpr std::array<ConditionName, 3> kConditionNames{{
    {NetworkCondition::On, "on"},
    {NetworkCondition::Dial, "dial"},
    {NetworkCondition::Off, "off"},
}};
} // namespace

std::string_view NetworkConditionName(NetworkCondition condition) {
    for (const auto& entry : kConditionNames)
        if (entry.condition == condition)
            return entry.name;
    // Reached only by a value that the table does not hold.
    return "on";
}

// The match is exact, including case; an unknown name leaves `condition` as it was.
bool ParseNetworkCondition(std::string_view name, NetworkCondition& condition) {
    for (const auto& entry : kConditionNames)
        if (entry.name == name) {
            condition = entry.condition;
            return true;
        }
    return false;
}

NetworkCondition NetService::condition() const {
    std::lock_guard guard(m_device.lock());
    return m_condition;
}

void NetService::SetCondition(NetworkCondition condition) {
    std::lock_guard guard(m_device.lock());
    m_condition = condition;
    // HangUpLocked erases the entry it is given, so taking the front one each time empties the
    // list. Switching to On or Dial leaves connections up.
    if (condition == NetworkCondition::Off)
        while (!m_connections.empty())
            HangUpLocked(m_connections.front().handle);
}

std::vector<NetService::RasConnection> NetService::Connections() const {
    std::lock_guard guard(m_device.lock());
    // Returned as a copy, which the caller can read after the lock is released.
    return m_connections;
}

std::vector<NetService::RasConnection> NetService::HangUps() const {
    std::lock_guard guard(m_device.lock());
    return m_hangUps;
}

bool NetService::PathAvailableLocked() const {
    switch (m_condition) {
    case NetworkCondition::On:
        return true;
    case NetworkCondition::Dial:
        return !m_connections.empty();
    case NetworkCondition::Off:
        return false;
    }
    return false;
}

HRASCONN NetService::DialLocked() {
    if (!m_connections.empty())
        return m_connections.front().handle;
    // The counter moves on with each new connection, so the handle of one that was hung up does
    // not match the next.
    RasConnection connection{HRASCONN{m_nextRas++}, std::u16string(kDialUpEntry)};
    m_connections.push_back(connection);
    return connection.handle;
}

bool NetService::HangUpLocked(HRASCONN handle) {
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [&](const RasConnection& c) { return c.handle == handle; });
    if (it == m_connections.end())
        return false;
    // Recorded before the erase, which makes the iterator invalid.
    m_hangUps.push_back(*it);
    m_connections.erase(it);
    std::erase_if(m_tracked, [](const auto& weak) { return weak.expired(); });
    // over() is set only once "connected" has been delivered through a hook, so objects still
    // waiting keep their queued statuses.
    for (const auto& weak : m_tracked)
        if (auto connection = weak.lock(); connection && connection->over() == handle)
            connection->Disconnect();
    // Disconnect queued a status, which makes those handles signalled, so waits on them have to be
    // looked at again.
    m_device.NotifyWaitablesChanged();
    return true;
}

void NetService::TrackLocked(const std::shared_ptr<ConnectionObject>& connection) {
    // Tracking does not keep objects alive; dropping the expired entries here stops the list from
    // growing with every connection ever made.
    std::erase_if(m_tracked, [](const auto& weak) { return weak.expired(); });
    m_tracked.push_back(connection);
}

} // namespace ce
