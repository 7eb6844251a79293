#pragma once
// The console's contact store and the Today item stand-in's side of Facefetch:
//   contact add FILEAS [HOST-PICTURE-FILE]   a contact, with a picture read from a file of the host
//   appointment ISO SUBJECT                  a calendar item starting at the local time ISO
//   today facefetch                          starts Facefetch with the stand-in's window handle
//   today fetch RESTRICTION                  writes ContactParam and asks Facefetch to fetch
//   today store DEVICE-PATH                  writes ContactParam and asks Facefetch to store
// Facefetch's replies reach the stand-in, so `messages` shows them as "lumidesk 3007 N 0".

#include "device/console/Console.h"

namespace travona {

ConsoleResult ContactCommand(Console& console, const Console::Args& args);
ConsoleResult AppointmentCommand(Console& console, const Console::Args& args);
ConsoleResult TodayCommand(Console& console, const Console::Args& args);

// Registers the three commands.
void RegisterContactCommands(Console& console);

} // namespace travona
