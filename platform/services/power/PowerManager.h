#pragma once
// The phone's power manager: the battery level and the power transitions, announced to the message
// queues that programs registered with RequestPowerNotifications.

#include "platform/kernel/Device.h"
#include "platform/services/power/PowerNotifications.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

class MsgQueueObject;

class PowerManager final : public DeviceService {
public:
    explicit PowerManager(Device& device) : m_device(device) {}

    // What the display shows after the last transition: the picture, the picture without its
    // backlight, or nothing (the phone is suspended or runs unattended).
    enum class Display { On, BacklightOff, Off };

    int battery_percent() const;
    bool ac_line() const;
    Display display() const;
    // Sets the level and announces the change (host side, takes the lock).
    void SetBattery(int percent);
    // Plugs the charger in or out and announces the power information with the new line status.
    void SetAcLine(bool online);
    // Announces a transition to the named state with these flags. The display follows it: off for
    // the suspend, unattended, off, critical and reset states, unlit for the state "BacklightOff"
    // (any case), lit for every other; a change of it is a change of what the screen shows.
    void Transition(DWORD flags, const std::u16string& stateName);

    // The display that a transition to this state leaves.
    static Display DisplayAfter(DWORD flags, std::u16string_view stateName);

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
    void AnnouncePowerInfo();

    Device& m_device;
    int m_battery = 100;
    bool m_acLine = false;
    Display m_display = Display::On;
};

} // namespace ce
