// Only the device itself vouches for a lock it holds without a guard at hand.
#include "platform/kernel/Device.h"

bool ProofFromNothing(ce::Device& device, ce::Thread& thread) {
    const ce::DeviceLockHeld held(device);
    return thread.state(held).ended;
}
