#pragma once
// The console's side of Taskwarden's exception list, "Except.data" in Taskwarden's folder, which the
// phone's own settings keep and Taskwarden only reads:
//   exceptions                                       one `N "TITLE" HIDE MINIMIZE IGNORE` line per
//                                                    record, in file order, each flag 0 or 1
//   exceptions add TITLE [hide] [minimize] [ignore]  a record after the last one
//   exceptions flag N [hide] [minimize] [ignore]     record N's three flags, set as named
//   exceptions remove N                              record N taken out
// An edit rewrites the whole file in Taskwarden's format, aside and then moved over the old one, and
// keeps every other record byte for byte. A file cut short, or with a count larger than its records,
// is listed and written back as far as it holds whole records, as Taskwarden reads it.

#include "device/console/Console.h"

namespace travona {

ConsoleResult ExceptionsCommand(Console& console, const Console::Args& args);

// Registers `exceptions`.
void RegisterExceptionCommands(Console& console);

} // namespace travona
