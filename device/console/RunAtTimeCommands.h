#pragma once
// The console's view of the run-at-time service: the command `at` and the listing that `travona at`
// prints.

#include "device/console/Console.h"

#include <filesystem>
#include <string>

namespace travona {

// The pending run-at-time registrations of a device root, soonest first, one line each: the device
// path, a blank, the local time as YYYY-MM-DDTHH:MM:SS. Reads the root's file; nothing is booted.
std::string RunAtTimeListing(const std::filesystem::path& root);
// `at`: the same listing for the running device.
ConsoleResult AtCommand(Console& console, const Console::Args& args);

// Registers `at`.
void RegisterRunAtTimeCommands(Console& console);

} // namespace travona
