#include "platform/services/power/PowerManager.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/MsgQueueObject.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

class PowerNotification final : public KernelObject {
public:
    explicit PowerNotification(std::uint64_t id) : m_id(id) {}
    std::uint64_t id() const { return m_id; }

private:
    std::uint64_t m_id;
};

void PutDword(std::vector<BYTE>& out, std::size_t at, DWORD value) { std::memcpy(out.data() + at, &value, sizeof value); }

} // namespace

int PowerManager::battery_percent() const {
    std::lock_guard guard(m_device.lock());
    return m_battery;
}

void PowerManager::SetBattery(int percent) {
    percent = std::clamp(percent, 0, 100);
    POWER_BROADCAST_POWER_INFO info;
    info.bBatteryLifePercent = static_cast<BYTE>(percent);
    info.bACLineStatus = 0;
    std::vector<BYTE> message(kPowerBroadcastHeader + sizeof info, 0);
    PutDword(message, 0, PBT_POWERINFOCHANGE);
    PutDword(message, 4, 0);
    PutDword(message, 8, static_cast<DWORD>(sizeof info));
    std::memcpy(message.data() + kPowerBroadcastHeader, &info, sizeof info);
    {
        std::lock_guard guard(m_device.lock());
        m_battery = percent;
    }
    Broadcast(PBT_POWERINFOCHANGE, message);
}

void PowerManager::Transition(DWORD flags, const std::u16string& stateName) {
    const std::size_t nameBytes = (stateName.size() + 1) * sizeof(char16_t);
    std::vector<BYTE> message(kPowerBroadcastHeader + nameBytes, 0);
    PutDword(message, 0, PBT_TRANSITION);
    PutDword(message, 4, flags);
    PutDword(message, 8, static_cast<DWORD>(nameBytes));
    std::memcpy(message.data() + kPowerBroadcastHeader, stateName.c_str(), nameBytes);
    Broadcast(PBT_TRANSITION, message);
}

void PowerManager::Broadcast(DWORD event, const std::vector<BYTE>& message) {
    std::lock_guard guard(m_device.lock());
    for (const auto& registration : registrations)
        if (registration.mask & event)
            if (auto queue = registration.queue.lock())
                PushMessage(*queue, message.data(), static_cast<DWORD>(message.size()));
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
        power.registrations.push_back(PowerManager::Registration{id, queue, flags});
    }
    return device.AddHandle(std::make_shared<PowerNotification>(id));
}

DWORD StopPowerNotifications(HANDLE notification) {
    Device& device = CurrentDevice();
    auto& power = device.service<PowerManager>();
    {
        std::lock_guard guard(device.lock());
        auto object = std::dynamic_pointer_cast<PowerNotification>(device.Object(notification));
        if (!object)
            return ERROR_INVALID_HANDLE;
        std::erase_if(power.registrations, [&](const auto& r) { return r.id == object->id(); });
    }
    CloseHandle(notification);
    return ERROR_SUCCESS;
}

} // namespace ce
