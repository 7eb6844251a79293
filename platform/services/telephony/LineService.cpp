/*
 * Carries out application calls on the line device, the host's radio switch and the queries other
 * services make. Each call on an open line runs under m_mutex, looks its handle up in m_apps, the
 * table inherited from TapiService, and changes state only when no check has refused. Radio
 * presence, equipment state and registration mode belong to the device as a whole, so a change
 * made through one handle shows through the others. Radio changes are also published as a state
 * value, once the mutex is released.
 */
#include "platform/services/telephony/LineService.h"

#include "platform/services/state/StateValues.h"

#include <algorithm>
#include <vector>

namespace ce {

namespace {

// Compares the whole value, so an extra bit beside a valid privilege is refused as well.
bool IsPrivilege(DWORD privileges) {
    return privileges == LINECALLPRIVILEGE_NONE || privileges == LINECALLPRIVILEGE_MONITOR ||
           privileges == LINECALLPRIVILEGE_OWNER ||
           privileges == (LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER);
}

} // namespace

LONG LineService::Open(HLINEAPP lineApp, DWORD deviceId, HLINE* line, DWORD apiVersion, DWORD extVersion,
                       DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes) {
    if (!line)
        return LINEERR_INVALPOINTER;
    if (!IsPrivilege(privileges))
        return LINEERR_INVALPRIVSELECT;
    // An owner takes the calls of the media modes it names, so it must name one.
    if ((privileges & LINECALLPRIVILEGE_OWNER) && mediaModes == 0)
        return LINEERR_INVALMEDIAMODE;
    // The check and the insert share one lock, so the application cannot shut down between them
    // and leave a line that belongs to nobody. Handles come from one series: an application given
    // 0x10 gets 0x11 for a line opened next.
    std::lock_guard guard(m_mutex);
    if (const LONG refused = m_apps.CheckOpen(lineApp.value, deviceId, apiVersion, extVersion))
        return refused;
    *line = HLINE{m_apps.AddOpen(OpenLine{lineApp.value, deviceId, callbackInstance, privileges, mediaModes})};
    return 0;
}

LONG LineService::Close(HLINE line) {
    std::lock_guard guard(m_mutex);
    if (!m_apps.RemoveOpen(line.value))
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
        request = NextRequestId();
    }
    // Published after the lock has ended: m_mutex is not recursive, so a reaction that called back
    // into this service on the same thread would deadlock.
    PublishState(m_device, kPhoneStateKey, kRadioStateValue, equipState);
    return request;
}

LONG LineService::Register(HLINE line, DWORD registerMode, LPCWSTR operatorName, DWORD operatorFormat) {
    std::lock_guard guard(m_mutex);
    if (!ValidLine(line))
        return LINEERR_INVALLINEHANDLE;
    // Arguments are judged before the radio, so a bad mode gets LINEERR_INVALPARAM even when the
    // radio is absent.
    if (registerMode < LINEREGMODE_AUTOMATIC || registerMode > LINEREGMODE_MANAUTO)
        return LINEERR_INVALPARAM;
    // Choosing the network by hand needs the network's name.
    if (registerMode != LINEREGMODE_AUTOMATIC && (!operatorName || operatorFormat == LINEOPFORMAT_NONE))
        return LINEERR_INVALPARAM;
    if (!m_radioPresent)
        return LINEERR_OPERATIONUNAVAIL;
    m_registerMode = registerMode;
    return NextRequestId();
}

std::optional<DWORD> LineService::equipment_state() const {
    std::lock_guard guard(m_mutex);
    if (!m_radioPresent)
        return std::nullopt;
    return m_equipmentState;
}

void LineService::set_radio(Radio radio) {
    {
        std::lock_guard guard(m_mutex);
        m_radioPresent = radio != Radio::Absent;
        m_equipmentState = radio == Radio::On ? LINEEQUIPSTATE_FULL : LINEEQUIPSTATE_MINIMUM;
    }
    // equipment_state() locks m_mutex itself, so it has to run after the block above. It gives
    // nullopt for an absent radio, which keeps Absent apart from Off although both store
    // LINEEQUIPSTATE_MINIMUM.
    PublishState(m_device, kPhoneStateKey, kRadioStateValue, RadioStateValue(equipment_state()));
}

DWORD LineService::register_mode() const {
    std::lock_guard guard(m_mutex);
    return m_registerMode;
}

// Returns copies, so the caller can use them without the lock. The map yields ascending handles,
// which puts an application's earliest open line first; TelephonyService::TellNewCall relies on
// that order.
std::vector<LineService::CallListener> LineService::CallListeners(DWORD deviceId) const {
    std::lock_guard guard(m_mutex);
    std::vector<CallListener> listeners;
    for (const auto& [handle, line] : m_apps.opens()) {
        if (line.device_id != deviceId ||
            !(line.privileges & (LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER)))
            continue;
        // The pointer leads into the table and is used only under the lock. An application that
        // initialised with the event option may have no callback and is then passed over.
        const auto* app = m_apps.FindApp(line.app);
        if (!app || !app->callback)
            continue;
        listeners.push_back(CallListener{HLINEAPP{line.app}, app->process_id, HLINE{handle},
                                         line.callback_instance, line.privileges, app->callback});
    }
    return listeners;
}

bool LineService::HasApp(HLINEAPP lineApp) const {
    std::lock_guard guard(m_mutex);
    return m_apps.HasApp(lineApp.value);
}

} // namespace ce
