#pragma once
// The lock screen's watch on the phone's calls: telephony monitoring from window creation to window
// destruction, and the phone program's incoming-call window, which is kept from covering the lock
// screen between lock-down and unlock.
//
// The phone's call service is not monitored yet: no call is ever reported, so call mode never comes
// on, and the hooks below keep their places in the lock window's sequences without doing anything.

#include "platform/kernel/Types.h"

namespace lockveil {

class CallMonitor {
public:
    // At window creation: monitoring starts; calls are reported to `lockWindow`.
    void Initialise(ce::HWND lockWindow);
    // At window destruction.
    void Shutdown();
    // At lock-down: the notification options are saved and the incoming-call window taken over.
    void LockDown();
    // At unlock: the notification options are restored and the incoming-call window given back.
    void Unlock();
    // At window destruction: the incoming-call window gets its own procedure back.
    void GiveBack();

private:
    ce::HWND m_lockWindow;
};

} // namespace lockveil
