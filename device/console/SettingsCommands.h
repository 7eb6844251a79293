#pragma once
// The console's side of the settings that the suite reads but never writes, as the phone's own
// settings screens keep them in the suite's folder:
//   settings                                   the registry values the settings screens write,
//                                              one `ROOT KEY NAME TYPE VALUE` line each
//   profiles                                   the profile files, one name per line
//   profile show NAME                          a profile file's text
//   cities                                     the favourite cities, one line each
//   cities add TITLE A|B KEY [PAGE-ADDRESS]    a city after the last one
//   cities remove N                            the city on line N of `cities`
// A `cities` line is `N TITLE PROVIDER KEY [PAGE-ADDRESS]`, each word quoted as the console quotes
// (so a line after its number is the rest of a `cities add`).

#include "device/console/Console.h"

namespace travona {

ConsoleResult SettingsCommand(Console& console, const Console::Args& args);
ConsoleResult ProfilesCommand(Console& console, const Console::Args& args);
ConsoleResult ProfileCommand(Console& console, const Console::Args& args);
ConsoleResult CitiesCommand(Console& console, const Console::Args& args);

// Registers `settings`, `profiles`, `profile` and `cities`.
void RegisterSettingsCommands(Console& console);

} // namespace travona
