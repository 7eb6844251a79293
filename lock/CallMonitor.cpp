#include "lock/CallMonitor.h"

namespace lockveil {

void CallMonitor::Initialise(ce::HWND lockWindow) {
    m_lockWindow = lockWindow;
}

void CallMonitor::Shutdown() {
    m_lockWindow = ce::HWND{};
}

void CallMonitor::LockDown() {}

void CallMonitor::Unlock() {}

void CallMonitor::GiveBack() {}

} // namespace lockveil
