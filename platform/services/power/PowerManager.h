#pragma once
// The phone's power manager: the battery level and the power transitions, announced to the message
// queues that programs registered with RequestPowerNotifications.

#include "platform/kernel/Device.h"
#include "platform/services/power/PowerNotifications.h"

#include <memory>
#include <string>
#include <vector>

namespace ce {

class MsgQueueObject;

class PowerManager final : public DeviceService {
public:
    explicit PowerManager(Device& device) : m_device(device) {}

    int battery_percent() const;
    // Sets the level and announces the change (host side, takes the lock).
    void SetBattery(int percent);
    // Announces a transition to the named state with these flags.
    void Transition(DWORD flags, const std::u16string& stateName);

    // Registrations, guarded by the device lock.
    struct Registration {
        std::uint64_t id = 0;
        std::weak_ptr<MsgQueueObject> queue;
        DWORD mask = 0;
    };
    std::vector<Registration> registrations;
    std::uint64_t next_registration = 1;

private:
    void Broadcast(DWORD event, const std::vector<BYTE>& message);

    Device& m_device;
    int m_battery = 100;
};

} // namespace ce
