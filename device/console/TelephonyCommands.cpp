/*
 * Passes the console's call commands to the device's telephony service, which keeps the state of
 * the line. Each command checks its word count first and then reads from the service's answer
 * whether the step was possible at that moment. The status source asks the same service, so no
 * call state is kept here that could drift from it.
 */
#include "device/console/TelephonyCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/services/telephony/TelephonyService.h"

namespace travona {

namespace {

ce::TelephonyService& Telephony(Console& console) {
    return console.device().service<ce::TelephonyService>();
}

} // namespace

ConsoleResult CallCommand(Console& console, const Console::Args& args) {
    // args[0] is the command's own name, so two or three words mean a number without or with a
    // name. An empty number is refused, while an empty name reaches Ring just as a missing one
    // does.
    if (args.size() < 2 || args.size() > 3 || args[1].empty())
        return Fail("call takes the caller's number and, if known, the caller's name.");
    const std::u16string name = args.size() == 3 ? ce::Utf8ToWide(args[2]) : std::u16string();
    if (!Telephony(console).Ring(ce::Utf8ToWide(args[1]), name))
        return Fail("A call is already on the line; hang it up first.");
    return Ok();
}

ConsoleResult AnswerCommand(Console& console, const Console::Args& args) {
    if (args.size() != 1)
        return Fail("answer takes no arguments.");
    if (!Telephony(console).Answer())
        return Fail("No call is ringing.");
    return Ok();
}

ConsoleResult HangUpCommand(Console& console, const Console::Args& args) {
    if (args.size() != 1)
        return Fail("hangup takes no arguments.");
    if (!Telephony(console).HangUp())
        return Fail("No call is on the line.");
    return Ok();
}

std::vector<std::pair<std::string, std::string>> TelephonyStatus(ce::Device& device) {
    // Read anew for each status, so the line follows calls that end or are answered without the
    // console.
    const auto call = device.service<ce::TelephonyService>().call();
    return {{"call", ce::TelephonyService::StateName(call.state)}};
}

void RegisterTelephonyCommands(Console& console) {
    console.Register({"call", "call NUMBER [NAME]\nA call from NUMBER rings, with the caller's NAME when known.",
                      CallCommand});
    console.Register({"answer", "answer\nThe ringing call is answered.", AnswerCommand});
    console.Register({"hangup", "hangup\nThe caller hangs up, whether the call rings or is connected.", HangUpCommand});
    console.AddStatusSource(TelephonyStatus);
}

} // namespace travona
