// A lock_guard cannot be asked later whether it still holds its mutex, nor which one: no proof from it.
#include "platform/kernel/Device.h"

#include <mutex>

bool ProofFromALockGuard(ce::Device& device, ce::Thread& thread) {
    std::lock_guard guard(device.lock());
    const ce::DeviceLockHeld held(device, guard);
    return thread.state(held).ended;
}
