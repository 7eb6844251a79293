#pragma once
// The phone's call on its cellular line, as the network offers it and the phone takes it: none, one
// ringing (offered, not yet answered) or one connected. Every change is told to the applications that
// watch the line (LineService::CallListeners), each through its callback on a delivery thread that
// this service runs in that application's process, in the order the changes happened.

#include "platform/kernel/Device.h"
#include "platform/services/telephony/LineCalls.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ce {

class TelephonyService final : public DeviceService {
public:
    enum class CallState { None, Ringing, Connected };

    struct Call {
        CallState state = CallState::None;
        std::u16string number;
        std::u16string name; // empty when the caller is not known
        // Ignoring a call only stops the ringing: it stays offered until the caller hangs up.
        bool silenced = false;
    };

    explicit TelephonyService(Device& device);

    // Each answers false, and changes nothing, when the call is not in a state that allows it: a call
    // rings only on a free line, is answered or silenced only while it rings, and any call can end.
    // They may be called from any thread, a device thread or the host's.
    bool Ring(std::u16string number, std::u16string name);
    bool Answer();
    bool Silence();
    bool HangUp();

    Call call() const;
    // "none", "ringing" or "connected", as the console's `status` shows the call.
    static const char* StateName(CallState state);

private:
    struct Event {
        HLINEAPP app;
        LINECALLBACK callback;
        DWORD device = 0;
        DWORD message = 0;
        DWORD_PTR instance = 0;
        DWORD_PTR param1 = 0;
        DWORD_PTR param2 = 0;
        DWORD_PTR param3 = 0;
    };
    // One application process's events waiting for its delivery thread. Guarded by the device lock.
    struct Delivery {
        std::deque<Event> events;
        std::shared_ptr<Thread> thread;
    };

    // Lock held: m_mutex (never the device lock, which the registry's notifications take).
    void Publish();
    void TellNewCall();
    void TellState(DWORD state, DWORD detail);
    void Queue(DWORD processId, Event event);
    DWORD DeliveryLoop(std::shared_ptr<Delivery> delivery);
    void ForgetProcess(DWORD processId);

    Device& m_device;
    // Orders the changes of the call, so that every listener hears them in the order they happened.
    mutable std::mutex m_mutex;
    Call m_call;
    HCALL m_handle;
    std::uint32_t m_nextHandle = 0x5000;
    // The applications told of the current call, which hear its states on the line they heard it on.
    struct Listener {
        DWORD process_id = 0;
        DWORD_PTR instance = 0;
        LINECALLBACK callback;
    };
    std::map<HLINEAPP, Listener> m_told;
    std::map<DWORD, std::shared_ptr<Delivery>> m_deliveries; // by process id; device lock
};

} // namespace ce
