/*
 * Keeps the applications that use the telephone line, the lines they have opened and the state of
 * the radio. An application registers through Initialize, opens lines with the handle it gets, and
 * is then found by CallListeners when someone has to be told of a call. A line names its
 * application by handle number, so removing an application must remove its lines too;
 * ForgetAppLocked does both for an orderly shutdown and for a process that exits. One mutex guards
 * all of this, and radio changes are published after it is released.
 */
#include "platform/services/phone/LineService.h"

#include "platform/services/state/StateValues.h"

#include "platform/kernel/KernelObject.h"

#include <algorithm>
#include <vector>

namespace ce {

namespace {

// Both ends of the range are accepted.
bool SupportedVersion(DWORD version) {
    return version >= TAPI_OLDEST_VERSION && version <= TAPI_CURRENT_VERSION;
}

// Compares whole values and does not test bits, so an unknown bit beside a known one is refused.
bool IsPrivilege(DWORD privileges) {
    return privileges == LINECALLPRIVILEGE_NONE || privileges == LINECALLPRIVILEGE_MONITOR ||
           privileges == LINECALLPRIVILEGE_OWNER ||
           privileges == (LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER);
}

} // namespace

// A process may end without shutting its applications down. The hook captures this, so the service
// has to be there for as long as the device can run its exit hooks.
LineService::LineService(Device& device) : m_device(device) {
    m_device.AddProcessExitHook([this](Process& process) { ForgetProcess(process.id()); });
}

// One process may have registered several applications. Their handles are collected first because
// ForgetAppLocked erases from m_apps, which would invalidate the iterator of a loop still walking
// it.
void LineService::ForgetProcess(DWORD processId) {
    std::lock_guard guard(m_mutex);
    std::vector<std::uint32_t> gone;
    for (const auto& [handle, app] : m_apps) {
        if (app.process_id == processId)
            gone.push_back(handle);
    }
    for (std::uint32_t handle : gone)
        ForgetAppLocked(handle);
}

// Call with m_mutex held. Removes the application's lines, closes its event if it has one, then
// drops the entry. An unknown handle changes nothing, as no line refers to it.
void LineService::ForgetAppLocked(std::uint32_t app) {
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (it->second.app == app)
            it = m_lines.erase(it);
        else
            ++it;
    }
    auto found = m_apps.find(app);
    if (found == m_apps.end())
        return;
    if (found->second.event)
        m_device.CloseHandle(found->second.event);
    m_apps.erase(found);
}

// Registers an application and hands out its handle. *apiVersion is the highest version the
// application knows on the way in and the service's own on the way out. All checks come before the
// first change, so a refused call creates no event and writes none of the outputs.
LONG LineService::Initialize(DWORD processId, HLINEAPP* lineApp, LINECALLBACK callback, DWORD* numDevs,
                             DWORD* apiVersion, LINEINITIALIZEEXPARAMS* params) {
    if (!lineApp || !numDevs || !apiVersion)
        return LINEERR_INVALPOINTER;
    if (*apiVersion < TAPI_CURRENT_VERSION)
        return LINEERR_INCOMPATIBLEAPIVERSION;
    // Without params the application is told of events through its callback, so the callback is
    // then required.
    DWORD options = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
    if (params) {
        if (params->dwTotalSize < sizeof(LINEINITIALIZEEXPARAMS))
            return LINEERR_STRUCTURETOOSMALL;
        options = params->dwOptions;
    }
    // The options must be exactly one of the two ways; both together or any further bit is
    // refused.
    if (options != LINEINITIALIZEEXOPTION_USEHIDDENWINDOW && options != LINEINITIALIZEEXOPTION_USEEVENT)
        return LINEERR_INVALPARAM;
    if (options == LINEINITIALIZEEXOPTION_USEHIDDENWINDOW && !callback)
        return LINEERR_INVALPOINTER;

    std::lock_guard guard(m_mutex);
    App app{processId, std::move(callback), HANDLE{}};
    if (options == LINEINITIALIZEEXOPTION_USEEVENT) {
        // Manual reset: it stays signalled while events wait to be fetched.
        app.event = m_device.AddHandle(std::make_shared<Event>(true, false));
        // params cannot be null here: the event option can only have come from it.
        params->Handles.hEvent = app.event;
        params->dwUsedSize = sizeof(LINEINITIALIZEEXPARAMS);
        params->dwNeededSize = sizeof(LINEINITIALIZEEXPARAMS);
    }
    // Applications and lines draw from the same counter, so the handle of one is not also given to
    // the other.
    const std::uint32_t handle = m_nextHandle++;
    m_apps.emplace(handle, std::move(app));
    *lineApp = HLINEAPP{handle};
    *numDevs = kLineCount;
    *apiVersion = TAPI_CURRENT_VERSION;
    return 0;
}

LONG LineService::ShutdownApp(HLINEAPP lineApp) {
    std::lock_guard guard(m_mutex);
    if (!ValidApp(lineApp))
        return LINEERR_INVALAPPHANDLE;
    ForgetAppLocked(lineApp.value);
    return 0;
}

// Picks the highest version that both the caller's range and the service's range contain.
LONG LineService::NegotiateApiVersion(HLINEAPP lineApp, DWORD deviceId, DWORD low, DWORD high,
                                      DWORD* apiVersion, LINEEXTENSIONID* extensionId) {
    if (!apiVersion || !extensionId)
        return LINEERR_INVALPOINTER;
    std::lock_guard guard(m_mutex);
    if (!ValidApp(lineApp))
        return LINEERR_INVALAPPHANDLE;
    if (deviceId >= kLineCount)
        return LINEERR_BADDEVICEID;
    // A high above the service's version is cut down to it. If low is also above it, best ends up
    // below low and the call is refused; the same happens when high lies below the oldest
    // supported version.
    const DWORD best = std::min(high, TAPI_CURRENT_VERSION);
    if (low > high || best < std::max(low, TAPI_OLDEST_VERSION))
        return LINEERR_INCOMPATIBLEAPIVERSION;
    *apiVersion = best;
    *extensionId = LINEEXTENSIONID{}; // the cellular calls are not a negotiated extension
    return 0;
}

// Opens a line for a registered application. Nothing here limits how many lines are open at once
// or how many of them have owner privilege. The version must be one NegotiateApiVersion could have
// given, but whether it was called is not checked.
LONG LineService::Open(HLINEAPP lineApp, DWORD deviceId, HLINE* line, DWORD apiVersion, DWORD extVersion,
                       DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes) {
    if (!line)
        return LINEERR_INVALPOINTER;
    if (!IsPrivilege(privileges))
        return LINEERR_INVALPRIVSELECT;
    // An owner takes the calls of the media modes it names, so it must name one.
    if ((privileges & LINECALLPRIVILEGE_OWNER) && mediaModes == 0)
        return LINEERR_INVALMEDIAMODE;
    std::lock_guard guard(m_mutex);
    if (!ValidApp(lineApp))
        return LINEERR_INVALAPPHANDLE;
    if (deviceId >= kLineCount)
        return LINEERR_BADDEVICEID;
    if (!SupportedVersion(apiVersion))
        return LINEERR_INCOMPATIBLEAPIVERSION;
    // Negotiation always answers with an empty extension, so 0 is the only extension version that
    // fits.
    if (extVersion != 0)
        return LINEERR_INCOMPATIBLEEXTVERSION;
    const std::uint32_t handle = m_nextHandle++;
    // The callback instance, privileges and media modes are only stored here; CallListeners later
    // hands the first two out with the line's handle.
    m_lines.emplace(handle, OpenLine{lineApp.value, deviceId, callbackInstance, privileges, mediaModes});
    *line = HLINE{handle};
    return 0;
}

// Erasing doubles as the validity check: closing the same line twice gives LINEERR_INVALLINEHANDLE
// the second time.
LONG LineService::Close(HLINE line) {
    std::lock_guard guard(m_mutex);
    if (m_lines.erase(line.value) == 0)
        return LINEERR_INVALLINEHANDLE;
    return 0;
}

LONG LineService::GetEquipmentState(HLINE line, DWORD* equipState, DWORD* radioSupport) {
    if (!equipState || !radioSupport)
        return LINEERR_INVALPOINTER;
    std::lock_guard guard(m_mutex);
    if (!ValidLine(line))
        return LINEERR_INVALLINEHANDLE;
    // Without a radio the line reports one that is off and cannot be switched.
    *radioSupport = m_radioPresent ? LINERADIOSUPPORT_ON : LINERADIOSUPPORT_OFF;
    *equipState = m_radioPresent ? m_equipmentState : LINEEQUIPSTATE_MINIMUM;
    return 0;
}

// Switches the radio's state at once and answers with a request id, not with 0 as most calls here
// do.
LONG LineService::SetEquipmentState(HLINE line, DWORD equipState) {
    LONG request = 0;
    {
        std::lock_guard guard(m_mutex);
        if (!ValidLine(line))
            return LINEERR_INVALLINEHANDLE;
        if (equipState < LINEEQUIPSTATE_MINIMUM || equipState > LINEEQUIPSTATE_FULL)
            return LINEERR_INVALPARAM;
        if (!m_radioPresent)
            return LINEERR_OPERATIONUNAVAIL;
        m_equipmentState = equipState;
        request = m_nextRequestId++;
    }
    // Published outside the block, so PublishState does not run with m_mutex held. A refused
    // request has returned by now and publishes nothing.
    PublishState(m_device, kPhoneStateKey, kRadioStateValue, equipState);
    return request;
}

// Records the mode and answers with a request id. The operator's name is required for the modes
// other than automatic, but it is not stored.
LONG LineService::Register(HLINE line, DWORD registerMode, LPCWSTR operatorName, DWORD operatorFormat) {
    std::lock_guard guard(m_mutex);
    if (!ValidLine(line))
        return LINEERR_INVALLINEHANDLE;
    if (registerMode < LINEREGMODE_AUTOMATIC || registerMode > LINEREGMODE_MANAUTO)
        return LINEERR_INVALPARAM;
    // Choosing the network by hand needs the network's name.
    if (registerMode != LINEREGMODE_AUTOMATIC && (!operatorName || operatorFormat == LINEOPFORMAT_NONE))
        return LINEERR_INVALPARAM;
    if (!m_radioPresent)
        return LINEERR_OPERATIONUNAVAIL;
    m_registerMode = registerMode;
    return m_nextRequestId++;
}

// Empty means there is no radio, which is different from a radio that is switched off.
std::optional<DWORD> LineService::equipment_state() const {
    std::lock_guard guard(m_mutex);
    if (!m_radioPresent)
        return std::nullopt;
    return m_equipmentState;
}

// Sets presence and state together under one lock, so no reader sees a radio that is absent yet at
// full function. On gives LINEEQUIPSTATE_FULL; the other values give the minimum.
void LineService::set_radio(Radio radio) {
    {
        std::lock_guard guard(m_mutex);
        m_radioPresent = radio != Radio::Absent;
        m_equipmentState = radio == Radio::On ? LINEEQUIPSTATE_FULL : LINEEQUIPSTATE_MINIMUM;
    }
    // equipment_state() takes m_mutex itself, so it must be called after the block above has
    // released it.
    PublishState(m_device, kPhoneStateKey, kRadioStateValue, RadioStateValue(equipment_state()));
}

DWORD LineService::register_mode() const {
    std::lock_guard guard(m_mutex);
    return m_registerMode;
}

int LineService::open_line_count() const {
    std::lock_guard guard(m_mutex);
    return static_cast<int>(m_lines.size());
}

// Finds who is to be told of a call on a device: open lines with monitor or owner privilege whose
// application has a callback. An application with two such lines appears twice, once for each
// line. The result is a copy, so the caller can run the callbacks without m_mutex, and a callback
// may then call back into this service.
std::vector<LineService::CallListener> LineService::CallListeners(DWORD deviceId) const {
    std::lock_guard guard(m_mutex);
    std::vector<CallListener> listeners;
    for (const auto& [handle, line] : m_lines) {
        if (line.device_id != deviceId ||
            !(line.privileges & (LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER)))
            continue;
        const auto app = m_apps.find(line.app);
        if (app == m_apps.end() || !app->second.callback)
            continue;
        listeners.push_back(CallListener{HLINEAPP{line.app}, app->second.process_id, HLINE{handle},
                                         line.callback_instance, line.privileges, app->second.callback});
    }
    return listeners;
}

// A listener copied earlier may belong to an application that has since shut down; this tells
// whether the handle is still registered, as of the moment of the call.
bool LineService::HasApp(HLINEAPP lineApp) const {
    std::lock_guard guard(m_mutex);
    return ValidApp(lineApp);
}

} // namespace ce
