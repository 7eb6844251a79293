#pragma once
// The console's view of the phone's network and of the run-at-time service: the command
// `network on|dial|off`, the `status` line `network`, and the listing that `travona at` prints.

#include "device/console/Console.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace travona {

// `network on|dial|off`: a path is there; a path comes only with a dial-up connection; no path.
ConsoleResult NetworkCommand(Console& console, const Console::Args& args);
std::vector<std::pair<std::string, std::string>> NetworkStatus(ce::Device& device);

// The pending run-at-time registrations of a device root, soonest first, one line each: the device
// path, a blank, the local time as YYYY-MM-DDTHH:MM:SS. Reads the root's file; nothing is booted.
std::string RunAtTimeListing(const std::filesystem::path& root);
// `at`: the same listing for the running device.
ConsoleResult AtCommand(Console& console, const Console::Args& args);

// Registers `network`, `at` and the status source.
void RegisterWeatherCommands(Console& console);

} // namespace travona
