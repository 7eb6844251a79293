/*
 * Sets the network condition in the device's NetService and reads it back for `status`, so the
 * service holds the only copy.
 */
#include "device/console/NetworkCommands.h"

#include "platform/services/net/NetService.h"

namespace travona {

ConsoleResult NetworkCommand(Console& console, const Console::Args& args) {
    ce::NetworkCondition condition;
    // The count is tested first, so args[1] is read only when it exists, and the condition is used
    // only after it was parsed.
    if (args.size() != 2 || !ce::ParseNetworkCondition(args[1], condition))
        return Fail("network takes one of on, dial or off.");
    console.device().service<ce::NetService>().SetCondition(condition);
    return Ok();
}

std::vector<std::pair<std::string, std::string>> NetworkStatus(ce::Device& device) {
    return {{"network", std::string(ce::NetworkConditionName(device.service<ce::NetService>().condition()))}};
}

void RegisterNetworkCommands(Console& console) {
    console.Register({"network", "network on|dial|off\nThe phone's network path: always there, there after dialling "
                                 "up, or none.",
                      NetworkCommand});
    console.AddStatusSource(NetworkStatus);
}

} // namespace travona
