#pragma once
// One city being updated: what to fetch, and the periods read so far. A job lives for one provider
// update and is then dropped.

#include "weather/ForecastPeriod.h"

#include <array>
#include <cstdint>
#include <string>

namespace skyfetch {

enum class Provider : std::int32_t { A = 0, B = 1 };

inline constexpr std::size_t kMaxPeriods = 33;

struct CityJob {
    std::u16string cityKey;
    std::u16string pageAddress;
    std::int32_t provider = 0; // 1 is provider B; every other value is provider A
    ce::SYSTEMTIME writeTime;
    std::array<ForecastPeriod, kMaxPeriods> periods{};
    std::size_t periodCount = 0;
};

} // namespace skyfetch
