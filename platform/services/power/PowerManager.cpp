/*
 * Keeps the battery level, charger line and display state, and sends changes as byte messages to
 * registered queues. A setter stores its value under the device lock and releases it, then the
 * message is built and Broadcast takes the lock again to deliver it. Programs join through
 * RequestPowerNotifications and leave through StopPowerNotifications, which share the registration
 * list under that same lock.
 */
#include "platform/services/power/PowerManager.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/MsgQueueObject.h"
#include "platform/kernel/Strings.h"
#include "platform/services/state/StateValues.h"
#include "platform/user/WindowLock.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// The kernel object behind a notification handle. It holds just the id; the registration itself
// stays in the manager's list until StopPowerNotifications erases it.
class PowerNotification final : public KernelObject {
public:
    explicit PowerNotification(std::uint64_t id) : m_id(id) {}
    std::uint64_t id() const { return m_id; }

private:
    std::uint64_t m_id;
};

// Copies bytes rather than writing through a DWORD pointer, so alignment does not matter. The
// caller must have sized the vector to hold at + 4 bytes.
void PutDword(std::vector<BYTE>& out, std::size_t at, DWORD value) { std::memcpy(out.data() + at, &value, sizeof value); }

} // namespace

int PowerManager::battery_percent() const {
    std::lock_guard guard(m_device.lock());
    return m_battery;
}

bool PowerManager::ac_line() const {
    std::lock_guard guard(m_device.lock());
    return m_acLine;
}

PowerManager::Display PowerManager::display() const {
    std::lock_guard guard(m_device.lock());
    return m_display;
}

PowerManager::Display PowerManager::DisplayAfter(DWORD flags, std::u16string_view stateName) {
    constexpr DWORD kDark =
        POWER_STATE_SUSPEND | POWER_STATE_UNATTENDED | POWER_STATE_OFF | POWER_STATE_CRITICAL | POWER_STATE_RESET;
    // The flags are tested before the name, so a suspend named "BacklightOff" still gives Off.
    if (flags & kDark)
        return Display::Off;
    constexpr std::u16string_view kBacklightOff = u"backlightoff";
    if (EqualIgnoringCase(stateName, kBacklightOff))
        return Display::BacklightOff;
    return Display::On;
}

void PowerManager::SetBattery(int percent) {
    {
        std::lock_guard guard(m_device.lock());
        // Clamping keeps the level within the BYTE it is later cast to: 130 becomes 100 and -5
        // becomes 0.
        m_battery = std::clamp(percent, 0, 100);
    }
    AnnouncePowerInfo();
}

void PowerManager::SetAcLine(bool online) {
    {
        std::lock_guard guard(m_device.lock());
        m_acLine = online;
    }
    AnnouncePowerInfo();
}

void PowerManager::AnnouncePowerInfo() {
    POWER_BROADCAST_POWER_INFO info;
    {
        // Level and line status are copied in one hold of the lock, so the message never mixes
        // values from two changes.
        std::lock_guard guard(m_device.lock());
        info.bBatteryLifePercent = static_cast<BYTE>(m_battery);
        info.bACLineStatus = m_acLine ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
        // A battery on the charger charges until it is full.
        info.bBatteryFlag = m_acLine && m_battery < 100 ? BATTERY_FLAG_CHARGING : 0;
    }
    // The header is three DWORDs: event at 0, flags at 4, payload length at 8. The payload starts
    // at 12.
    std::vector<BYTE> message(kPowerBroadcastHeader + sizeof info, 0);
    PutDword(message, 0, PBT_POWERINFOCHANGE);
    PutDword(message, 4, 0);
    PutDword(message, 8, static_cast<DWORD>(sizeof info));
    std::memcpy(message.data() + kPowerBroadcastHeader, &info, sizeof info);
    Broadcast(PBT_POWERINFOCHANGE, message);
    // Uses the copied values, so the published state agrees with the message just sent even if the
    // members have changed since.
    PublishPowerState(m_device, info.bBatteryLifePercent, info.bACLineStatus == AC_LINE_ONLINE);
}

void PowerManager::Transition(DWORD flags, const std::u16string& stateName) {
    // Counts bytes including the terminator: "On" takes (2 + 1) * 2 = 6, which makes a message of
    // 18 bytes.
    const std::size_t nameBytes = (stateName.size() + 1) * sizeof(char16_t);
    std::vector<BYTE> message(kPowerBroadcastHeader + nameBytes, 0);
    PutDword(message, 0, PBT_TRANSITION);
    PutDword(message, 4, flags);
    PutDword(message, 8, static_cast<DWORD>(nameBytes));
    std::memcpy(message.data() + kPowerBroadcastHeader, stateName.c_str(), nameBytes);
    {
        WindowLock windows(m_device);
        const Display display = DisplayAfter(flags, stateName);
        // A transition that leaves the display as it was still gets broadcast, but does not report
        // a screen change.
        if (display != m_display) {
            m_display = display;
            // The picture changes although no window painted: whoever waits for the screen looks again.
            windows->ScreenChanged();
        }
    }
    Broadcast(PBT_TRANSITION, message);
}

void PowerManager::Broadcast(DWORD event, const std::vector<BYTE>& message) {
    std::lock_guard guard(m_device.lock());
    // Each event is a single bit, so a mask of 0x9 receives both transitions and power
    // information. Registrations whose queue is gone are passed over.
    for (const auto& registration : registrations)
        if (registration.mask & event)
            if (auto queue = registration.queue.lock())
                PushMessage(*queue, message.data(), static_cast<DWORD>(message.size()));
    // Waiting threads are woken once, after all the queues have been filled.
    m_device.WakeAll();
}

HANDLE RequestPowerNotifications(HANDLE messageQueue, DWORD flags) {
    Device& device = CurrentDevice();
    auto& power = device.service<PowerManager>();
    std::uint64_t id = 0;
    {
        std::lock_guard guard(device.lock());
        auto queue = QueueOfHandle(device, messageQueue);
        if (!queue) {
            SetLastError(ERROR_INVALID_HANDLE);
            return HANDLE{};
        }
        id = power.next_registration++;
        // The list keeps a weak reference, so a registration does not keep its queue alive.
        power.registrations.push_back(PowerManager::Registration{id, queue, flags});
    }
    return device.AddHandle(std::make_shared<PowerNotification>(id));
}

DWORD StopPowerNotifications(HANDLE notification) {
    Device& device = CurrentDevice();
    auto& power = device.service<PowerManager>();
    {
        std::lock_guard guard(device.lock());
        // The cast refuses handles to other kinds of object, so such a handle is not closed below.
        auto object = std::dynamic_pointer_cast<PowerNotification>(device.Object(notification));
        if (!object)
            return ERROR_INVALID_HANDLE;
        // Erased by id, so other registrations on the same queue stay.
        std::erase_if(power.registrations, [&](const auto& r) { return r.id == object->id(); });
    }
    CloseHandle(notification);
    return ERROR_SUCCESS;
}

} // namespace ce
