#pragma once
// The console's phone conditions that the shell and the power manager publish: battery, power
// transitions and the charger, signal strength, the unread and missed counts, and messages with a
// sender and a text (`sms from`).

#include "device/console/Console.h"

namespace travona {

void RegisterConditionCommands(Console& console);
// The `status` line `ac on|off`, the charger. Registered after every other module's status source:
// `status` keeps the order its names had and grows at the end.
void RegisterChargerStatus(Console& console);

} // namespace travona
