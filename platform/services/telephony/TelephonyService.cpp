/*
 * Moves a single call between none, ringing and connected, and tells the watching applications.
 * Ring, Answer and HangUp change m_call under m_mutex, publish the new state and then queue
 * events; Silence only sets a flag. Ring fixes the audience in m_told, and the later steps reuse
 * it. Queue hands each event to its process's Delivery, whose thread runs the callbacks in queue
 * order. Where m_mutex and the device lock are both held, m_mutex was taken first.
 */
#include "platform/services/telephony/TelephonyService.h"

#include "platform/services/state/StateValues.h"
#include "platform/services/telephony/LineService.h"

namespace ce {

namespace {

// Indexed by the numeric value of CallState, so the order must match the enum.
constexpr const char* kStateNames[] = {"none", "ringing", "connected"};

} // namespace

TelephonyService::TelephonyService(Device& device) : m_device(device) {
    m_device.AddProcessExitHook([this](Process& process) { ForgetProcess(process.id()); });
}

const char* TelephonyService::StateName(CallState state) {
    return kStateNames[static_cast<int>(state)];
}

TelephonyService::Call TelephonyService::call() const {
    std::lock_guard guard(m_mutex);
    return m_call;
}

bool TelephonyService::Ring(std::u16string number, std::u16string name) {
    std::lock_guard guard(m_mutex);
    if (m_call.state != CallState::None)
        return false;
    m_call = Call{CallState::Ringing, std::move(number), std::move(name), false};
    // The handle is set before anyone is told, since the events carry it: the first call gets
    // 0x5000, the next 0x5001. TellNewCall must come before TellState, which reaches only those it
    // put in m_told.
    m_handle = HCALL{m_nextHandle++};
    Publish();
    TellNewCall();
    TellState(LINECALLSTATE_OFFERING, 0);
    return true;
}

bool TelephonyService::Answer() {
    std::lock_guard guard(m_mutex);
    if (m_call.state != CallState::Ringing)
        return false;
    m_call.state = CallState::Connected;
    m_call.silenced = false;
    Publish();
    TellState(LINECALLSTATE_CONNECTED, LINECONNECTEDMODE_ACTIVE);
    return true;
}

bool TelephonyService::Silence() {
    std::lock_guard guard(m_mutex);
    if (m_call.state != CallState::Ringing)
        return false;
    // Only the phone's bell stops; the network still offers the call, so nobody is told.
    m_call.silenced = true;
    return true;
}

bool TelephonyService::HangUp() {
    std::lock_guard guard(m_mutex);
    if (m_call.state == CallState::None)
        return false;
    m_call = Call{};
    Publish();
    // Resetting m_call leaves m_handle alone, so both closing events still name the ended call.
    // m_told is emptied only after them, or nobody would hear them.
    TellState(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
    TellState(LINECALLSTATE_IDLE, 0);
    m_told.clear();
    return true;
}

void TelephonyService::Publish() {
    PublishState(m_device, kPhoneStateKey, kCallStateValue, static_cast<DWORD>(m_call.state));
}

void TelephonyService::TellNewCall() {
    m_told.clear();
    for (const auto& listener : m_device.service<LineService>().CallListeners(LineService::kCellularLine)) {
        // An application that opened the line twice hears of the call once, on the first line.
        if (m_told.count(listener.app))
            continue;
        m_told.emplace(listener.app,
                       Listener{listener.process_id, listener.callback_instance, listener.callback});
        // A line opened with both privileges is reported as owner alone.
        const DWORD privilege = (listener.privileges & LINECALLPRIVILEGE_OWNER) ? LINECALLPRIVILEGE_OWNER
                                                                                : LINECALLPRIVILEGE_MONITOR;
        Queue(listener.process_id,
              Event{listener.app, listener.callback, listener.line.value, LINE_APPNEWCALL,
                    listener.callback_instance, kCellularAddress, m_handle.value, privilege});
    }
}

// Walks the list fixed when the call rang, so an application that first opens the line during the
// call hears nothing of it.
void TelephonyService::TellState(DWORD state, DWORD detail) {
    for (const auto& [app, listener] : m_told)
        Queue(listener.process_id, Event{app, listener.callback, m_handle.value, LINE_CALLSTATE,
                                         listener.instance, state, detail, 0});
}

void TelephonyService::Queue(DWORD processId, Event event) {
    std::shared_ptr<Process> process = m_device.FindProcess(processId);
    if (!process)
        return;
    std::shared_ptr<Delivery> delivery;
    {
        std::unique_lock guard(m_device.lock());
        auto& slot = m_deliveries[processId];
        if (!slot)
            slot = std::make_shared<Delivery>();
        delivery = slot;
        // A delivery thread that has ended went with its process, which hears nothing more.
        if (delivery->thread && delivery->thread->state(DeviceLockHeld(m_device, guard)).ended)
            return;
        delivery->events.push_back(std::move(event));
        if (delivery->thread) {
            m_device.Wake(*delivery->thread);
            return;
        }
    }
    // Reached only while the process has no delivery thread. The device lock is released for the
    // start, but the callers still hold m_mutex, which keeps another Queue from starting a second
    // thread meanwhile. The event is already in the deque, so the thread finds it however soon it
    // runs.
    auto thread = m_device.StartThread(*process, [this, delivery] { return DeliveryLoop(delivery); });
    std::lock_guard guard(m_device.lock());
    delivery->thread = std::move(thread);
}

DWORD TelephonyService::DeliveryLoop(std::shared_ptr<Delivery> delivery) {
    {
        // Started just as its process ended: the end did not see this thread, so it leaves by itself.
        std::unique_lock guard(m_device.lock());
        const DeviceLockHeld held(m_device, guard);
        // The process counts as ended when it has no threads left or its first one has ended.
        const auto& threads = CurrentProcess().state(held).threads;
        if (threads.empty() || threads.front()->state(held).ended)
            return 0;
    }
    for (;;) {
        Event event;
        {
            std::unique_lock guard(m_device.lock());
            // Sleeps until an event is queued. The event is moved out under the lock but its
            // callback runs after the release, so the callback can itself make calls that take the
            // device lock.
            m_device.Block(
                guard, CurrentThread(), [&] { return !delivery->events.empty(); }, std::nullopt);
            event = std::move(delivery->events.front());
            delivery->events.pop_front();
        }
        // An application that shut down after the event was queued no longer has a callback to call.
        if (m_device.service<LineService>().HasApp(event.app))
            event.callback(event.device, event.message, event.instance, event.param1, event.param2,
                           event.param3);
    }
}

void TelephonyService::ForgetProcess(DWORD processId) {
    std::lock_guard guard(m_device.lock());
    // Drops only the map's reference; a delivery thread that is still running holds its own
    // shared_ptr, so its queue stays valid.
    m_deliveries.erase(processId);
}

} // namespace ce
