#pragma once
// The message spy on the console: `spy WINDOW [--children] [--only MSG,...]` starts logging what
// reaches the window's procedure, `spy off WINDOW` stops it, `spy log [WINDOW] [--since SEQ]` prints
// the log as "TIME WINDOW CLASS MSG WPARAM LPARAM [-> RESULT]", `spy clear [WINDOW]` empties it, and
// `spy` lists the spied windows. `window at X Y` names the window under a screen point.

#include "device/console/Console.h"

namespace travona {

void RegisterSpyCommands(Console& console);

} // namespace travona
