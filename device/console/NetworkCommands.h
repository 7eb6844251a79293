#pragma once
// The console's view of the phone's network: the command `network on|dial|off` and the `status`
// line `network`.

#include "device/console/Console.h"

#include <string>
#include <utility>
#include <vector>

namespace travona {

// `network on|dial|off`: a path is there; a path comes only with a dial-up connection; no path.
ConsoleResult NetworkCommand(Console& console, const Console::Args& args);
std::vector<std::pair<std::string, std::string>> NetworkStatus(ce::Device& device);

// Registers `network` and the status source.
void RegisterNetworkCommands(Console& console);

} // namespace travona
