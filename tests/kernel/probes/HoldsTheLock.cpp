// The way to a thread's state compiles, so the other probes fail for the reason they name and no other.
#include "platform/kernel/Device.h"

#include <mutex>

bool HoldsTheLock(ce::Device& device, ce::Thread& thread) {
    std::unique_lock guard(device.lock());
    const ce::DeviceLockHeld held(device, guard);
    return thread.state(held).ended;
}
