// What a program may include compiles in the same scope, so the other probes fail for the reason
// they name and no other.
#include "lock/LockMessages.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/services/power/PowerNotifications.h"
#include "platform/user/User.h"
#include "shared/LockContract.h"
#include "support/RegistryKey.h"

int UsesThePlatformApi() {
    return static_cast<int>(ce::GetTickCount());
}
