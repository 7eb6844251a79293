// A program naming a device header: its include scope has no device/, so this must not compile.
#include "device/Provisioning.h"
