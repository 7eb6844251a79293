#pragma once
// The console's programs: starting them, the programs a user could open, and what they show and send.
//   start EXE ARGS...   starts a program, or the target of a ".lnk" shortcut
//   programs            the Start menu's shortcuts (at any depth), then the device's programs
//   windows             the window list (see WindowListing)
//   messages [explain]  the stand-ins' log; with explain, each line's meaning after a tab

#include "device/console/Console.h"

#include <string>
#include <vector>

namespace travona {

// The device paths `programs` prints, one each: every ".lnk" under "\Windows\Start Menu", depth
// first, then the ".exe" files of "\Program Files\Travona" and "\Windows", the folders in which
// `start` looks for a bare name; only those that would start (a program whose image the device has).
std::vector<std::u16string> OpenablePrograms(ce::Device& device);

void RegisterProgramCommands(Console& console);

} // namespace travona
