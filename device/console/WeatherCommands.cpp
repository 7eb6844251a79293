/*
 * Sets and reports the device's network condition and lists run-at-time registrations. Both
 * listings share one formatter, so a running device and a root on disk read alike: AtCommand hands
 * it the live service's pending entries, RunAtTimeListing the ones loaded from the root.
 */
#include "device/console/WeatherCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/services/net/NetService.h"
#include "platform/services/runat/RunAtTimeService.h"

namespace travona {

namespace {

// Keeps the order it is given and does no sorting of its own; without registrations the text is
// empty.
std::string Listing(const std::vector<ce::RunAtTimeService::Registration>& registrations) {
    std::string text;
    for (const auto& registration : registrations)
        text += ce::WideToUtf8(registration.path) + " " +
                ce::RunAtTimeService::FormatTime(registration.time) + "\n";
    return text;
}

} // namespace

ConsoleResult NetworkCommand(Console& console, const Console::Args& args) {
    ce::NetworkCondition condition;
    // The count is tested first so that args[1] exists, and condition is used only once the parser
    // has accepted the word.
    if (args.size() != 2 || !ce::ParseNetworkCondition(args[1], condition))
        return Fail("network takes one of on, dial or off.");
    console.device().service<ce::NetService>().SetCondition(condition);
    return Ok();
}

std::vector<std::pair<std::string, std::string>> NetworkStatus(ce::Device& device) {
    return {{"network", std::string(ce::NetworkConditionName(device.service<ce::NetService>().condition()))}};
}

std::string RunAtTimeListing(const std::filesystem::path& root) {
    return Listing(ce::RunAtTimeService::Load(root));
}

ConsoleResult AtCommand(Console& console, const Console::Args& args) {
    if (args.size() != 1)
        return Fail("at takes no arguments.");
    return Ok(Listing(console.device().service<ce::RunAtTimeService>().Pending()));
}

void RegisterWeatherCommands(Console& console) {
    console.Register("network", NetworkCommand);
    console.Register("at", AtCommand);
    console.AddStatusSource(NetworkStatus);
}

} // namespace travona
