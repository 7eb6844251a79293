#pragma once
// `record start` begins recording what is done to the phone as a console script; `record stop` ends
// it and answers the script, `record stop FILE` writes it into a host file instead (device/console/
// SessionRecorder.h says what a recording holds). `record` alone says "on" or "off".

#include "device/console/Console.h"

namespace travona {

void RegisterRecordCommands(Console& console);

} // namespace travona
