#include "lock/PowerWatcher.h"

#include "lock/LockMessages.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/MsgQueue.h"
#include "platform/services/power/PowerNotifications.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lockveil {

namespace {

constexpr ce::DWORD kQueueOptionsSize = 20;
constexpr ce::DWORD kQueueMaxMessages = 10;
constexpr ce::DWORD kQueueMaxMessageBytes = 4096;
// Transitions and power-information changes.
constexpr ce::DWORD kNotificationMask = ce::PBT_TRANSITION | ce::PBT_POWERINFOCHANGE;
constexpr ce::DWORD kStopTimeout = 10000;

constexpr std::size_t kFlagsOffset = 4;
constexpr std::size_t kStateNameOffset = 12;
constexpr std::size_t kBatteryPercentOffset = 34;

ce::DWORD DwordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    ce::DWORD value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

std::optional<PowerEvent> ReadPowerEvent(std::span<const std::uint8_t> message) {
    if (message.size() < kFlagsOffset + sizeof(ce::DWORD))
        return std::nullopt;
    std::array<std::uint8_t, kPowerMessageBytes> bytes{};
    std::copy_n(message.begin(), std::min(message.size(), bytes.size()), bytes.begin());
    PowerEvent event;
    event.code = DwordAt(bytes, 0);
    event.flags = DwordAt(bytes, kFlagsOffset);
    if (event.code == ce::PBT_POWERINFOCHANGE)
        event.byte = bytes[kBatteryPercentOffset];
    else if (event.code == ce::PBT_TRANSITION)
        event.byte = bytes[kStateNameOffset];
    return event;
}

PowerWatcher::PowerWatcher() : m_state(std::make_shared<State>()) {}

PowerWatcher::~PowerWatcher() {
    // Nothing here may wait: the program may be ending because its device is. The thread is told to
    // end and its queue closed; it holds its own reference to what it reads.
    if (!m_state->running)
        return;
    m_state->stop = true;
    CloseNotificationAndQueue();
    if (m_thread)
        ce::CloseHandle(m_thread);
}

void PowerWatcher::Register(ce::HWND window) {
    if (m_state->running)
        return;
    m_state->windows.push_back(window);
}

bool PowerWatcher::Start() {
    if (m_state->running)
        return true;
    m_state->ready = ce::CreateEvent(nullptr, ce::TRUE, ce::FALSE, nullptr);
    if (!m_state->ready)
        return false;
    // The thread sets up its queue before the window goes on, so that Stop always finds one to close.
    std::shared_ptr<State> state = m_state;
    m_thread = ce::CreateThread(
        nullptr, 0, [state](void*) { return Run(*state); }, nullptr, 0, nullptr);
    if (m_thread)
        ce::WaitForSingleObject(m_state->ready, ce::INFINITE);
    ce::CloseHandle(m_state->ready);
    m_state->ready = ce::HANDLE{};
    return m_state->running;
}

bool PowerWatcher::Stop() {
    if (!m_state->running)
        return true;
    // The flag goes first: closing the queue wakes the thread, which must then see it.
    m_state->stop = true;
    CloseNotificationAndQueue();
    if (ce::WaitForSingleObject(m_thread, kStopTimeout) != ce::WAIT_OBJECT_0)
        return false;
    ce::CloseHandle(m_thread);
    m_thread = ce::HANDLE{};
    return true;
}

void PowerWatcher::CloseNotificationAndQueue() {
    if (m_state->notification)
        ce::StopPowerNotifications(m_state->notification);
    m_state->notification = ce::HANDLE{};
    if (m_state->queue)
        ce::CloseMsgQueue(m_state->queue);
    m_state->queue = ce::HANDLE{};
}

ce::DWORD PowerWatcher::Run(State& state) {
    state.running = true;
    state.stop = false;
    ce::MSGQUEUEOPTIONS options;
    options.dwSize = kQueueOptionsSize;
    options.dwFlags = ce::MSGQUEUE_NOPRECOMMIT;
    options.dwMaxMessages = kQueueMaxMessages;
    options.cbMaxMessage = kQueueMaxMessageBytes;
    options.bReadAccess = ce::TRUE;
    const ce::HANDLE queue = ce::CreateMsgQueue(nullptr, &options);
    if (!queue) {
        state.stop = true;
        state.running = false;
        ce::SetEvent(state.ready);
        return 1;
    }
    state.queue = queue;
    state.notification = ce::RequestPowerNotifications(queue, kNotificationMask);
    ce::SetEvent(state.ready);

    while (!state.stop) {
        std::array<std::uint8_t, kPowerMessageBytes> buffer{};
        ce::DWORD read = 0;
        ce::DWORD flags = 0;
        if (!ce::ReadMsgQueue(queue, buffer.data(), static_cast<ce::DWORD>(buffer.size()), &read,
                              ce::INFINITE, &flags))
            continue;
        const auto event = ReadPowerEvent(std::span(buffer.data(), read));
        if (!event)
            continue;
        if (event->code == ce::PBT_POWERINFOCHANGE) {
            for (ce::HWND window : state.windows)
                ce::SendMessage(window, LSM_BATTERYPERCENT, event->byte, 0);
        } else if (event->code == ce::PBT_TRANSITION) {
            for (ce::HWND window : state.windows)
                ce::SendMessage(window, LSM_POWERTRANSITION, event->flags, event->byte);
        }
    }
    state.windows.clear();
    state.running = false;
    return 0;
}

} // namespace lockveil
