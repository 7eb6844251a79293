#pragma once
// The console's commands for the device as a whole: booting, its clock, waiting for it to settle,
// its registry, turning the screen and capturing it.
//   boot [WxH]           (scripts) boot again on the same root, with that screen size
//   clock [ISO|real]     prints the device's local time; sets it; back to the host's clock
//   advance MS           (scripts) moves the manual clock on
//   idle                 waits until every device thread is blocked and nothing is due
//   reg ...              as `travona reg`
//   rotate WxH           turns the screen to another of the phone's sizes
//   shot FILE.png        (scripts) writes the screen into a host file

#include "device/console/Console.h"

namespace travona {

void RegisterDeviceCommands(Console& console);
// The `status` line of the last sound played: `sound PATH`, absent before the first.
void RegisterSoundStatus(Console& console);

} // namespace travona
