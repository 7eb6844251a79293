#pragma once
// Provider B's update of one city: its two mobile pages, read into the city's data file.

#include "weather/CityJob.h"
#include "weather/UpdateContext.h"

namespace skyfetch {

class CProviderB {
public:
    // True only when the data file was written; a failed download or an unreadable page leaves the
    // old file.
    static bool Update(CityJob& job, const UpdateContext& context);
};

} // namespace skyfetch
