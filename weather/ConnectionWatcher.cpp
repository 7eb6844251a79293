/*
 * Asks the connection manager for a path to one network, either as a short test or as a lasting
 * request held by a thread. MapAddress must come first, since both requests use the network it
 * stores. The thread waits on the connection and the stop event together and passes each status
 * through OnStatus to a virtual handler, whose result decides whether the wait goes on. Handlers
 * therefore run on the connection thread, not on the caller's.
 */
#include "weather/ConnectionWatcher.h"

#include "platform/kernel/Kernel.h"
#include "platform/services/net/ConnMgr.h"

#include <array>

namespace skyfetch {

namespace {
constexpr ce::LONG kReleaseCached = 1;
constexpr ce::LONG kReleaseUncached = 0;

ce::CONNMGR_CONNECTIONINFO ConnectionInfo(const ce::GUID& network) {
    ce::CONNMGR_CONNECTIONINFO info;
    info.cbSize = CConnectionWatcher::kConnectionInfoSize;
    info.dwParams = ce::CONNMGR_PARAM_GUIDDESTNET;
    info.dwFlags = ce::CONNMGR_FLAG_PROXY_HTTP;
    info.dwPriority = ce::CONNMGR_PRIORITY_USERINTERACTIVE;
    info.bExclusive = ce::FALSE;
    info.bDisabled = ce::FALSE;
    info.guidDestNet = network;
    return info;
}
} // namespace

// The event resets itself and starts unset. A stop signalled before the thread begins to wait is
// kept until that wait takes it.
CConnectionWatcher::CConnectionWatcher()
    : m_stopEvent(ce::CreateEvent(nullptr, ce::FALSE, ce::FALSE, nullptr)) {}

void CConnectionWatcher::Close() {
    if (m_thread)
        ce::CloseHandle(m_thread);
    if (m_stopEvent)
        ce::CloseHandle(m_stopEvent);
    // Emptied handles make a second Close do nothing and a later Open return false.
    m_thread = ce::HANDLE{};
    m_stopEvent = ce::HANDLE{};
}

ce::HRESULT CConnectionWatcher::OnStatus(ce::DWORD status) {
    m_lastStatus = status;
    // The order of these tests matters. The plain disconnected status is compared whole first,
    // because the failure codes share its bit: a failed connection is 0x21, which contains 0x20.
    // Only the plain case asks for a cached release.
    if (status == ce::CONNMGR_STATUS_DISCONNECTED) {
        m_releaseWithCaching = true;
        return OnDisconnected();
    }
    if (status & ce::CONNMGR_STATUS_DISCONNECTED) {
        m_releaseWithCaching = false;
        return OnFailed();
    }
    if (status == ce::CONNMGR_STATUS_CONNECTED)
        return OnConnected();
    if (status & ce::CONNMGR_STATUS_WAITINGCONNECTION)
        return OnWaiting();
    return ce::S_OK;
}

ce::HRESULT CConnectionWatcher::OnStart() {
    return ce::S_OK;
}
ce::HRESULT CConnectionWatcher::OnFailed() {
    return ce::E_FAIL;
}
ce::HRESULT CConnectionWatcher::OnConnected() {
    return ce::S_OK;
}
ce::HRESULT CConnectionWatcher::OnDisconnected() {
    return ce::E_FAIL;
}
ce::HRESULT CConnectionWatcher::OnWaiting() {
    return ce::S_OK;
}
ce::HRESULT CConnectionWatcher::OnEnd() {
    return ce::S_OK;
}

bool CConnectionWatcher::MapAddress(const std::u16string& address) {
    m_address = address;
    return ce::SUCCEEDED(ce::ConnMgrMapURL(m_address.c_str(), &m_network, nullptr));
}

// Returns within about the wait limit plus the calls themselves; a timeout counts as not
// available.
bool CConnectionWatcher::Probe() {
    ce::CONNMGR_CONNECTIONINFO info = ConnectionInfo(m_network);
    // The latency field counts only when its bit is set in dwParams, so the bit is added to those
    // already there.
    info.dwParams |= ce::CONNMGR_PARAM_MAXCONNLATENCY;
    info.bDisabled = ce::TRUE; // only ask; nothing is dialled
    info.ulMaxConnLatency = kProbeMaxLatencyMs;
    ce::HANDLE probe;
    if (ce::FAILED(ce::ConnMgrEstablishConnection(&info, &probe)))
        return false;
    bool available = false;
    if (ce::WaitForSingleObject(probe, kProbeWaitMs) == ce::WAIT_OBJECT_0) {
        ce::DWORD status = ce::CONNMGR_STATUS_UNKNOWN;
        // As the request is made disabled, a usable path is reported as CONNECTIONDISABLED, so
        // that status counts as success just like CONNECTED.
        available =
            ce::SUCCEEDED(ce::ConnMgrConnectionStatus(probe, &status)) &&
            (status == ce::CONNMGR_STATUS_CONNECTED || status == ce::CONNMGR_STATUS_CONNECTIONDISABLED);
    }
    // Reached after a timeout too, so that the request does not stay with the connection manager.
    ce::ConnMgrReleaseConnection(probe, kReleaseUncached);
    return available;
}

bool CConnectionWatcher::Open() {
    if (!m_stopEvent)
        return false;
    // The thread uses this object through the captured pointer, so the watcher must live until the
    // thread has ended.
    m_thread = ce::CreateThread(
        nullptr, 0, [this](void*) { return ConnectionThread(); }, nullptr, 0, nullptr);
    return static_cast<bool>(m_thread);
}

bool CConnectionWatcher::ThreadEnded() const {
    return !m_thread || ce::WaitForSingleObject(m_thread, 0) == ce::WAIT_OBJECT_0;
}

// The wait can run out with the thread still busy; ThreadEnded tells whether it did end. The
// handle stays open until Close.
void CConnectionWatcher::Stop(ce::DWORD waitMs) {
    if (!m_thread)
        return;
    ce::SetEvent(m_stopEvent);
    ce::WaitForSingleObject(m_thread, waitMs);
}

ce::DWORD CConnectionWatcher::ConnectionThread() {
    OnStart();
    const ce::CONNMGR_CONNECTIONINFO info = ConnectionInfo(m_network);
    if (ce::FAILED(ce::ConnMgrEstablishConnection(&info, &m_connection))) {
        OnFailed();
        OnEnd();
        return 0;
    }
    // The connection comes first: if both are signalled, the wait reports the lower index, and the
    // stop event stays set for the next pass.
    const std::array<ce::HANDLE, 2> handles{m_connection, m_stopEvent};
    for (;;) {
        const ce::DWORD woken = ce::WaitForMultipleObjects(2, handles.data(), ce::FALSE, ce::INFINITE);
        if (woken != ce::WAIT_OBJECT_0)
            break; // told to stop, or the wait failed
        ce::DWORD status = ce::CONNMGR_STATUS_UNKNOWN;
        if (ce::FAILED(ce::ConnMgrConnectionStatus(m_connection, &status)))
            break;
        // Anything but S_OK ends the wait, including success codes other than zero.
        if (OnStatus(status) != ce::S_OK)
            break;
    }
    // Every way out of the loop comes here, so an established request is released once, and OnEnd
    // follows the release.
    ce::ConnMgrReleaseConnection(m_connection, m_releaseWithCaching ? kReleaseCached : kReleaseUncached);
    m_connection = ce::HANDLE{};
    OnEnd();
    return 0;
}

} // namespace skyfetch
