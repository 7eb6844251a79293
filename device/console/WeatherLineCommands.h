#pragma once
// The weather summary that the Today item stand-in keeps for the lock screen's weather line:
// "IdIcon", "Min" and "Max" under HKEY_CURRENT_USER\Software\Halvora\Travona\Lumidesk\Weather.
//   weather ICON MIN MAX   sets the three values (signed whole numbers; an ICON of 0 or less
//                          means no forecast)
// A fresh root starts with a partly cloudy day of 12 to 21 degrees, so that the line shows until a
// weather update writes the first city's forecast there.

#include "device/console/Console.h"
#include "platform/registry/Registry.h"

namespace travona {

inline constexpr ce::LONG kStockWeatherIcon = 2; // partly cloudy in the weather icon pack
inline constexpr ce::LONG kStockWeatherMin = 12;
inline constexpr ce::LONG kStockWeatherMax = 21;

ConsoleResult WeatherLineCommand(Console& console, const Console::Args& args);

// Writes each of the three values that the registry does not have yet.
void SeedWeatherLine(ce::Registry& registry);
void SeedWeatherLine(ce::Device& device);

// Registers `weather`.
void RegisterWeatherLineCommands(Console& console);

} // namespace travona
