// A thread's state asks for a proof of holding the device lock.
#include "platform/kernel/Device.h"

bool ReachesStateWithoutProof(ce::Thread& thread) {
    return thread.state().ended;
}
