#pragma once
// What a connection handle names: the statuses still to be delivered and the one delivered last.
// Each wait that the handle satisfies delivers the next status. Guarded by the device lock.

#include "platform/kernel/KernelObject.h"
#include "platform/services/net/Ras.h"

#include <deque>
#include <functional>

namespace ce {

class ConnectionObject final : public KernelObject {
public:
    // `onConnected` runs (lock held) when the connected status is delivered, and gives the dial-up
    // connection that the connection then runs over, if any.
    using ConnectedHook = std::function<HRASCONN()>;

    ConnectionObject(std::deque<DWORD> statuses, ConnectedHook onConnected)
        : m_pending(std::move(statuses)), m_onConnected(std::move(onConnected)) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaled(const Thread&, const DeviceLockHeld&) const override { return !m_pending.empty(); }
    void Acquire(Thread&) override;

    DWORD status() const { return m_status; }
    HRASCONN over() const { return m_over; }
    // The dial-up connection under it went: the next wait delivers "disconnected".
    void Disconnect();

private:
    std::deque<DWORD> m_pending;
    DWORD m_status = 0;
    ConnectedHook m_onConnected;
    HRASCONN m_over;
};

} // namespace ce
