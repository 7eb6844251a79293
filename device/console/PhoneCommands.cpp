/*
 * Sets the phone's radio and Bluetooth state and reports both, with two volumes, for `status`. The
 * state lives in the device's services: the commands write to them and PhoneStatus asks them anew
 * on each call, so nothing here can go stale.
 */
#include "device/console/PhoneCommands.h"

#include "platform/services/bluetooth/BluetoothService.h"
#include "platform/services/telephony/LineService.h"
#include "platform/services/phone/PhoneService.h"
#include "platform/services/sound/WaveOutService.h"

namespace travona {

namespace {

// Shared by the command's word and the status value, so the two stay the same.
constexpr const char* kRadioAbsent = "absent";

struct RadioWord {
    const char* word;
    ce::LineService::Radio radio;
};
constexpr RadioWord kRadioWords[] = {
    {"on", ce::LineService::Radio::On},
    {"off", ce::LineService::Radio::Off},
    {kRadioAbsent, ce::LineService::Radio::Absent},
};

} // namespace

std::vector<std::pair<std::string, std::string>> PhoneStatus(ce::Device& device) {
    // An empty state means there is no radio and is shown as the word; otherwise the status gives
    // the service's number, not the on or off that the command takes.
    const std::optional<ce::DWORD> radio = device.service<ce::LineService>().equipment_state();
    return {
        {"bluetooth", std::to_string(device.service<ce::BluetoothService>().mode())},
        {"radio", radio ? std::to_string(*radio) : kRadioAbsent},
        {"wave-volume", std::to_string(device.service<ce::WaveOutService>().volume())},
        {"phone-volume",
         std::to_string(device.service<ce::PhoneService>().volume(ce::PHONEHOOKSWITCHDEV_SPEAKER))},
    };
}

ConsoleResult RadioCommand(Console& console, const Console::Args& args) {
    if (args.size() == 2) {
        // The words must match exactly, case included. An unknown word leaves the loop and meets
        // the same error as a wrong count.
        for (const RadioWord& entry : kRadioWords) {
            if (args[1] == entry.word) {
                console.device().service<ce::LineService>().set_radio(entry.radio);
                return Ok();
            }
        }
    }
    return Fail("radio takes one of on, off or absent.");
}

ConsoleResult BluetoothCommand(Console& console, const Console::Args& args) {
    const std::optional<long long> mode = args.size() == 2 ? ParseNumber(args[1]) : std::nullopt;
    // Checked while still wide and signed, so a negative or huge number is refused before the cast
    // to DWORD could turn it into another mode.
    if (!mode || *mode < ce::BTH_POWER_OFF || *mode > ce::BTH_DISCOVERABLE)
        return Fail("bluetooth takes 0 (off), 1 (connectable) or 2 (discoverable).");
    console.device().service<ce::BluetoothService>().set_mode(static_cast<ce::DWORD>(*mode));
    return Ok();
}

void RegisterPhoneCommands(Console& console) {
    console.Register({"radio", "radio on|off|absent\nThe phone radio: on, off, or no radio in the phone.", RadioCommand});
    console.Register({"bluetooth", "bluetooth 0|1|2\nThe Bluetooth mode: off, connectable, discoverable.",
                      BluetoothCommand});
    console.AddStatusSource(PhoneStatus);
}

} // namespace travona
