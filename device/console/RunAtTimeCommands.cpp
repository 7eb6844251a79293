/*
 * Lists pending run-at-time registrations, either from a device root on the host or from the
 * service of the running device. Both ways end in the same formatter, so their lines look alike.
 */
#include "device/console/RunAtTimeCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/services/runat/RunAtTimeService.h"

namespace travona {

namespace {

// Keeps the order it is given and does not sort; no registrations give an empty text.
std::string Listing(const std::vector<ce::RunAtTimeService::Registration>& registrations) {
    std::string text;
    for (const auto& registration : registrations)
        text += ce::WideToUtf8(registration.path) + " " + ce::RunAtTimeService::FormatTime(registration.time) + "\n";
    return text;
}

} // namespace

std::string RunAtTimeListing(const std::filesystem::path& root) {
    return Listing(ce::RunAtTimeService::Load(root));
}

ConsoleResult AtCommand(Console& console, const Console::Args& args) {
    if (args.size() != 1)
        return Fail("at takes no arguments.");
    // Asks the live service for its pending list instead of loading a root's file.
    return Ok(Listing(console.device().service<ce::RunAtTimeService>().Pending()));
}

void RegisterRunAtTimeCommands(Console& console) {
    console.Register({"at", "at\nThe pending run-at-time registrations, soonest first: device path and local time.",
                      AtCommand});
}

} // namespace travona
