#pragma once
// Provider A's update of one city: its three town pages, read and joined into the city's data file.

#include "weather/CityJob.h"
#include "weather/UpdateContext.h"

namespace skyfetch {

class CProviderA {
public:
    // True only when the data file was written; any failed download leaves the old file.
    static bool Update(CityJob& job, const UpdateContext& context);
};

} // namespace skyfetch
