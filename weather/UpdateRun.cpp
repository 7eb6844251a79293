/*
 * Carries one request through connecting, updating and replying. Run has Connect make sure of the
 * network, starts a thread for UpdateCities, polls until that thread sets m_updateFinished, and
 * then picks the message for the Today item by the request's mode. The messages go out from the
 * thread that called Run, not from the update thread. Dial-up lines are hung up at the end when
 * this run opened the connection, and left alone when the network could be reached already.
 */
#include "weather/UpdateRun.h"

#include "platform/kernel/Kernel.h"
#include "platform/services/net/Ras.h"
#include "shared/TodayItem.h"
#include "shared/WeatherContract.h"
#include "weather/CityList.h"
#include "weather/providers/ProviderA.h"
#include "weather/providers/ProviderB.h"

#include <array>
#include <cstdint>

namespace skyfetch {

namespace {

// The reply numbers wrap as the phone's 32-bit arithmetic does, whatever slot the caller passed.
ce::LPARAM Plus(std::int32_t slot, int base) {
    // Unsigned addition wraps where signed addition would be undefined: slot 2 with base 300 gives
    // 302, and slot 2147483647 with base 300 gives -2147483349.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot) + static_cast<std::uint32_t>(base));
}

bool InReplySlots(std::int32_t slot) {
    return slot >= travona::kReplySlotFirst && slot <= travona::kReplySlotLast;
}

} // namespace

// m_watcher is declared after the two connection flags, so they exist before it receives them and
// are destroyed after it. Keep that order of members.
CUpdateRun::CUpdateRun(const std::u16string& commandLine)
    : m_request(UpdateRequest::Parse(commandLine)),
      m_context(UpdateContext::ForThisProcess(SkyfetchSettings::Read())),
      m_watcher(m_connectionDone, m_connectionSuccess) {}

int CUpdateRun::Run() {
    // A local object's destructor closes the watcher on the early return as well as at the end.
    struct CloseWatcher {
        CConnectionWatcher& watcher;
        ~CloseWatcher() { watcher.Close(); }
    } closeAtEnd{m_watcher};

    if (m_request.all)
        SendUpdateMessage(travona::kUpdateStartedParam, travona::kUpdateStartedParam);

    const Connection connection = Connect();
    if (connection == Connection::Failed) {
        SendUpdateMessage(m_request.mode, FailureReply());
        return 0;
    }

    // An "All" run keeps its own argument as the key, so it does not land here; a request such as
    // "1#page" does.
    if (m_request.cityKey.empty()) {
        SendUpdateMessage(m_request.mode, FailureReply());
    } else {
        ce::HANDLE thread = ce::CreateThread(
            nullptr, 0,
            [this](void*) {
                UpdateCities();
                // Set last, after m_cityWritten: the waiting thread reads that plain bool once it
                // has seen this atomic flag.
                m_updateFinished = true;
                return ce::DWORD{0};
            },
            nullptr, 0, nullptr);
        // If the thread could not be started, m_cityWritten is still false, so a mode from 0 to 5
        // gets the failure reply.
        if (thread) {
            while (!m_updateFinished.load())
                ce::Sleep(kUpdatePollMs);
            ce::CloseHandle(thread);
        }
        if (m_request.mode == kModeAll) {
            SendUpdateMessage(travona::kUpdateEndedParam, travona::kUpdateEndedParam);
        } else if (m_request.mode >= kModeFirstWithSlot && m_request.mode <= kModeLastWithSlot) {
            SendUpdateMessage(m_request.mode,
                              Plus(m_request.replySlot,
                                   m_cityWritten ? travona::kReplyWrittenBase : travona::kReplyFailedBase));
        } else if (m_request.mode > kModeLastWithSlot) {
            SendUpdateMessage(m_request.mode, travona::kReplyNoSlot);
        }
    }

    if (connection == Connection::Opened) {
        m_watcher.Stop(kConnectionStopWaitMs);
        HangUpAll();
    }
    return 0;
}

CUpdateRun::Connection CUpdateRun::Connect() {
    const bool providerB = !m_request.all && m_request.provider == static_cast<std::int32_t>(Provider::B);
    const std::u16string& root = providerB ? m_context.settings.siteRootB : m_context.settings.siteRootA;
    const bool mapped = m_watcher.MapAddress(root);
    if (mapped && m_watcher.Probe())
        return Connection::Available;
    if (!mapped || !m_watcher.Open())
        return Connection::Failed;
    // The thread's end is checked too, because a watcher thread that ends without setting
    // m_connectionDone would leave this loop waiting for good.
    while (!m_connectionDone.load() && !m_watcher.ThreadEnded())
        ce::Sleep(kConnectionPollMs);
    return m_connectionSuccess.load() ? Connection::Opened : Connection::Failed;
}

void CUpdateRun::UpdateCities() {
    if (!m_request.all) {
        CityJob job;
        job.cityKey = m_request.cityKey;
        job.pageAddress = m_request.pageAddress;
        job.provider = m_request.provider;
        m_cityWritten = UpdateCity(job);
        return;
    }
    for (const CityEntry& city : CityList::Read(m_context.programFolder)) {
        CityJob job;
        job.cityKey = city.cityKey;
        job.pageAddress = city.pageAddress;
        job.provider = city.provider;
        // The result is dropped, so one city's failure does not stop the cities after it.
        UpdateCity(job);
    }
}

bool CUpdateRun::UpdateCity(CityJob& job) const {
    if (job.provider == static_cast<std::int32_t>(Provider::B))
        return CProviderB::Update(job, m_context);
    return CProviderA::Update(job, m_context);
}

void CUpdateRun::HangUpAll() {
    // Every dial-up connection goes, not only the one this run opened: nothing else on the phone
    // should keep a line open that the weather update brought up.
    std::array<ce::RASCONN, kMaxRasConnections> connections{};
    ce::DWORD size = static_cast<ce::DWORD>(sizeof(connections));
    ce::DWORD count = 0;
    if (ce::RasEnumConnections(connections.data(), &size, &count) != ce::ERROR_SUCCESS)
        return;
    for (ce::DWORD i = 0; i < count; ++i)
        ce::RasHangUp(connections[i].hrasconn);
}

ce::LPARAM CUpdateRun::FailureReply() const {
    return InReplySlots(m_request.replySlot) ? Plus(m_request.replySlot, travona::kReplyFailedBase)
                                             : travona::kReplyNoSlot;
}

void CUpdateRun::SendUpdateMessage(ce::LPARAM wParam, ce::LPARAM lParam) const {
    // Looked up again before every message: the Today item may come and go during a long run.
    const ce::HWND todayItem = travona::FindTodayItem();
    if (!todayItem)
        return;
    ce::SendMessage(todayItem, travona::kWeatherUpdateMessage, static_cast<ce::WPARAM>(wParam), lParam);
}

} // namespace skyfetch
