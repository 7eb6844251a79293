#pragma once
// The console's view of the phone's radios and volumes: the `status` lines `bluetooth`, `radio`,
// `wave-volume` and `phone-volume`, and the commands `radio on|off|absent` and `bluetooth 0|1|2`.

#include "device/console/Console.h"

#include <string>
#include <utility>
#include <vector>

namespace travona {

std::vector<std::pair<std::string, std::string>> PhoneStatus(ce::Device& device);

// `radio on|off|absent`: the phone radio there and on (equipment state 5), there and off (1), or missing.
ConsoleResult RadioCommand(Console& console, const Console::Args& args);
// `bluetooth 0|1|2`: off, connectable, discoverable.
ConsoleResult BluetoothCommand(Console& console, const Console::Args& args);

// Registers both commands and the status source.
void RegisterPhoneCommands(Console& console);

} // namespace travona
