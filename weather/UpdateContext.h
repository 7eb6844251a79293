#pragma once
// What every city update of one run needs: the settings, the program folder with its data files, and
// this run's own download files. Two runs at once (the scheduler's "All" and a single city from the
// Today item) must not write each other's downloads, so each run names them after its process.

#include "weather/SkyfetchSettings.h"
#include "weather/WeatherFileStore.h"

#include <string>

namespace skyfetch {

struct UpdateContext {
    SkyfetchSettings settings;
    std::u16string programFolder;
    WeatherFileStore store;
    std::u16string downloadFileA; // "temp<process id>.dat"
    std::u16string downloadFileB; // "tempAcc<process id>.dat"

    static UpdateContext ForThisProcess(SkyfetchSettings settings);
};

} // namespace skyfetch
