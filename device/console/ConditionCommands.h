#pragma once
// The console's phone conditions that the shell and the power manager publish: battery, power
// transitions, signal strength and the unread and missed counts.

#include "device/console/Console.h"

namespace travona {

void RegisterConditionCommands(Console& console);

} // namespace travona
