/*
 * Opens the telephony line service in two stages, then switches or reads the radio through the
 * open line. Open must succeed first: without a line handle, SwitchRadio does nothing and RadioOn
 * gives no answer. The two handles are the only state, and the destructor releases them in reverse
 * order, line before service.
 */
#include "profiles/LineSession.h"

namespace profilix {

namespace {
constexpr const char16_t* kAppName = u"Profilix";
constexpr ce::DWORD kApiVersion = ce::TAPI_CURRENT_VERSION;
constexpr ce::DWORD kCellularLine = 0;
constexpr ce::DWORD kNoMediaModes = 0;
} // namespace

CLineSession::~CLineSession() {
    if (m_line)
        ce::lineClose(m_line);
    if (m_app)
        ce::lineShutdown(m_app);
}

bool CLineSession::Open() {
    ce::DWORD deviceCount = 0;
    ce::DWORD apiVersion = kApiVersion;
    ce::LINEINITIALIZEEXPARAMS params;
    params.dwOptions = ce::LINEINITIALIZEEXOPTION_USEEVENT;
    ce::HLINEAPP app;
    if (ce::lineInitializeEx(&app, ce::HINSTANCE{}, {}, kAppName, &deviceCount, &apiVersion, &params) != 0)
        return false;
    // Stored before the line is opened, so that the destructor still shuts the service down when
    // lineOpen fails.
    m_app = app;
    ce::HLINE line;
    if (ce::lineOpen(m_app, kCellularLine, &line, kApiVersion, 0, 0, ce::LINECALLPRIVILEGE_MONITOR,
                     kNoMediaModes, nullptr) != 0)
        return false;
    m_line = line;
    return true;
}

void CLineSession::SwitchRadio(bool on) {
    if (!m_line)
        return;
    ce::lineSetEquipmentState(m_line, on ? ce::LINEEQUIPSTATE_FULL : ce::LINEEQUIPSTATE_MINIMUM);
    ce::lineRegister(m_line, ce::LINEREGMODE_AUTOMATIC, nullptr, ce::LINEOPFORMAT_NONE);
}

// Three outcomes: true, false, and nothing when there is no open line, the query fails or radio
// support is not reported as on. Callers must not take nothing for off.
std::optional<bool> CLineSession::RadioOn() {
    if (!m_line)
        return std::nullopt;
    ce::DWORD state = 0;
    ce::DWORD radioSupport = 0;
    if (ce::lineGetEquipmentState(m_line, &state, &radioSupport) != 0 ||
        radioSupport != ce::LINERADIOSUPPORT_ON)
        return std::nullopt;
    // Minimum and "neither transmit nor receive" both leave the phone unreachable.
    return state != ce::LINEEQUIPSTATE_MINIMUM && state != ce::LINEEQUIPSTATE_NOTXRX;
}

} // namespace profilix
