/*
 * Raises the shared flags on the connection thread, then hands the base class's result back to the
 * wait.
 */
#include "weather/SkyfetchWatcher.h"

namespace skyfetch {

ce::HRESULT CSkyfetchWatcher::OnFailed() {
    m_done = true;
    return CConnectionWatcher::OnFailed();
}

ce::HRESULT CSkyfetchWatcher::OnConnected() {
    // Set before the done flag, so whoever sees done also sees the success.
    m_success = true;
    m_done = true;
    return CConnectionWatcher::OnConnected();
}

} // namespace skyfetch
