#pragma once
// Makes sure that the phone can reach the weather service: first asks the connection manager whether
// a path is there without dialling, and if not, opens a connection on a thread of its own that holds it
// until told to stop. The thread hands each status change to OnStatus, which calls the handler that
// fits; a handler's non-zero result ends the wait.

#include "platform/kernel/Types.h"
#include "platform/services/com/Com.h"

#include <string>

namespace skyfetch {

class CConnectionWatcher {
public:
    static constexpr ce::DWORD kConnectionInfoSize = 64; // the structure's size on the phone
    static constexpr ce::DWORD kProbeWaitMs = 400;
    static constexpr ce::ULONG kProbeMaxLatencyMs = 4000;

    CConnectionWatcher();
    // The watcher may outlive the run's main thread (its connection thread may still be letting go),
    // so it gives its handles back in Close, on the main thread, never in its destructor.
    virtual ~CConnectionWatcher() = default;
    CConnectionWatcher(const CConnectionWatcher&) = delete;
    CConnectionWatcher& operator=(const CConnectionWatcher&) = delete;

    virtual ce::HRESULT OnStatus(ce::DWORD status);
    virtual ce::HRESULT OnStart();
    virtual ce::HRESULT OnFailed();
    virtual ce::HRESULT OnConnected();
    virtual ce::HRESULT OnDisconnected();
    virtual ce::HRESULT OnWaiting();
    virtual ce::HRESULT OnEnd();

    // Maps the address to its network. False when the connection manager knows no network for it.
    bool MapAddress(const std::u16string& address);
    // True when the network can be reached without dialling.
    bool Probe();
    // Starts the connection thread; false when it could not be started.
    bool Open();
    // Whether the connection thread has ended (true when there is none).
    bool ThreadEnded() const;
    // Tells the connection thread to let go and waits for it at most `waitMs`.
    void Stop(ce::DWORD waitMs);
    // Closes the stop event and the thread handle.
    void Close();

private:
    ce::DWORD ConnectionThread();

    ce::HANDLE m_stopEvent;
    ce::HANDLE m_connection;
    ce::GUID m_network;
    std::u16string m_address;
    ce::DWORD m_lastStatus = 0;
    bool m_releaseWithCaching = false;
    ce::HANDLE m_thread;
};

} // namespace skyfetch
