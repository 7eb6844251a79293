#pragma once
// One start of Skyfetch: read what to update, make sure the network can be reached, update the city
// or cities on a thread of their own, tell the Today item, hang up what this run dialled.

#include "weather/CityJob.h"
#include "weather/SkyfetchWatcher.h"
#include "weather/UpdateContext.h"
#include "weather/UpdateRequest.h"

#include <atomic>
#include <string>

namespace skyfetch {

class CUpdateRun {
public:
    static constexpr ce::DWORD kConnectionPollMs = 50;
    static constexpr ce::DWORD kUpdatePollMs = 500;
    static constexpr ce::DWORD kConnectionStopWaitMs = 3000;
    static constexpr int kMaxRasConnections = 20;

    explicit CUpdateRun(const std::u16string& commandLine);

    // The whole run; the exit code, always 0.
    int Run();

private:
    enum class Connection { Available, Opened, Failed };
    Connection Connect();
    void UpdateCities();
    bool UpdateCity(CityJob& job) const;
    void HangUpAll();

    // (mode, slot + 300) within the reply slots, else (mode, -1).
    ce::LPARAM FailureReply() const;
    void SendUpdateMessage(ce::LPARAM wParam, ce::LPARAM lParam) const;

    UpdateRequest m_request;
    UpdateContext m_context;
    std::atomic<bool> m_connectionDone{false};
    std::atomic<bool> m_connectionSuccess{false};
    std::atomic<bool> m_updateFinished{false};
    bool m_cityWritten = false; // written by the update thread before it sets m_updateFinished
    CSkyfetchWatcher m_watcher;
};

} // namespace skyfetch
