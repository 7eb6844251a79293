/*
 * Moves a connection through its queued statuses: a wait takes the front one, and delivering
 * "connected" runs the hook that names the dial-up connection underneath.
 */
#include "platform/services/net/ConnectionObject.h"

#include "platform/services/net/ConnMgr.h"

namespace ce {

void ConnectionObject::Acquire(Thread&) {
    if (m_pending.empty())
        return;
    m_status = m_pending.front();
    m_pending.pop_front();
    if (m_status == CONNMGR_STATUS_CONNECTED && m_onConnected)
        m_over = m_onConnected();
}

void ConnectionObject::Disconnect() {
    // Undelivered statuses are dropped, so "disconnected" comes next.
    m_pending.clear();
    m_pending.push_back(CONNMGR_STATUS_DISCONNECTED);
    m_over = HRASCONN{};
}

} // namespace ce
