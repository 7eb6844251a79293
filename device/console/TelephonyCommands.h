#pragma once
// The console's telephony: a call that the network offers to the phone, answered or ended from
// outside, and the `status` line `call none|ringing|connected`.
//   call NUMBER [NAME]   a call from NUMBER (with the caller's NAME when known) rings
//   answer               the ringing call is answered
//   hangup               the caller hangs up, whether the call rings or is connected

#include "device/console/Console.h"

#include <string>
#include <utility>
#include <vector>

namespace travona {

ConsoleResult CallCommand(Console& console, const Console::Args& args);
ConsoleResult AnswerCommand(Console& console, const Console::Args& args);
ConsoleResult HangUpCommand(Console& console, const Console::Args& args);
std::vector<std::pair<std::string, std::string>> TelephonyStatus(ce::Device& device);

// Registers the three commands and the status source.
void RegisterTelephonyCommands(Console& console);

} // namespace travona
