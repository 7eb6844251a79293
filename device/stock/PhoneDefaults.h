#pragma once
// The sound and notification settings a phone has out of the box, as its Control Panel and shell
// keep them in the registry.

#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"

namespace travona {

// Writes each stock value that the registry does not have yet; a value that is there, whatever it
// holds, is left as it is.
void SeedPhoneRegistry(ce::Device& device);
// The same on a registry opened without a device (a root being provisioned).
void SeedPhoneRegistry(ce::Registry& registry);

} // namespace travona
