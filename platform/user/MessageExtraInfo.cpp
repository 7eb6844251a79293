// The extra information that came with the message a thread last took off its queue.

#include "platform/kernel/Device.h"
#include "platform/user/ThreadMessages.h"
#include "platform/user/UserExtras.h"
#include "platform/user/WindowLock.h"

namespace ce {

LPARAM GetMessageExtraInfo() {
    WindowLock lock;
    return lock->QueueOf(CurrentThread()).extra_info;
}

} // namespace ce
