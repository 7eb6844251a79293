#pragma once
// The phone's Control Panel libraries in "\Windows": "cplmain.cpl" (two applets), "sounds.cpl" (an
// applet with "&" in its name), "connect.cpl" (whose applets report one name twice in a row) and
// "about.cpl" (whose first applet has an empty name). Each answers CPL_INIT, CPL_GETCOUNT,
// CPL_NEWINQUIRE (name, description and a new icon), CPL_DBLCLK, CPL_STOP and CPL_EXIT.

#include "platform/kernel/Device.h"

namespace travona::stock {

void RegisterAppletLibraries(ce::Device& device);

} // namespace travona::stock
