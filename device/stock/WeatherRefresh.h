#pragma once
// What the real Today item does after an "All" weather update and the stand-in must do too: put the
// first favourite city's first forecast day into "IdIcon", "Min" and "Max" under
// Software\Halvora\Travona\Lumidesk\Weather, which the lock screen's weather line shows.

#include "platform/kernel/Types.h"

#include <optional>
#include <string>

namespace travona::stock {

// The suite's installation folder, with its trailing backslash, where the stand-in looks for the city
// list and the data files: "PathRes" when set, else \Program Files\Travona.
std::u16string WeatherFolderOfSuite();

struct WeatherSummary {
    ce::LONG idIcon = 0; // the condition code, which picks the weather picture
    ce::LONG min = 0;
    ce::LONG max = 0;
};

// The summary of the first city's data file; nothing when there is no city, no file or no forecast.
std::optional<WeatherSummary> ReadWeatherSummary(const std::u16string& suiteFolder);

// For the Today item stand-in, on its thread, with every message it receives: at the end of an "All"
// update, (WM_USER+400, -1, -1), the summary is written; otherwise nothing happens.
void RefreshWeatherOnUpdateMessage(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);

} // namespace travona::stock
