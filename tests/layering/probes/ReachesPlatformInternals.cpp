// A program naming the kernel's device record, a platform internal: this must not compile.
#include "platform/kernel/Device.h"
