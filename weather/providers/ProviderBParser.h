#pragma once
// Provider B's mobile pages: "forecast.aspx" holds the current conditions and five forecast periods,
// "forecast2.aspx" two more. The reader scans each page for fixed markers; the writer makes one
// DayRecord per forecast period. Everything here works on the page text alone.

#include "weather/CityJob.h"
#include "weather/WeatherData.h"

#include <optional>
#include <string>
#include <string_view>

namespace skyfetch::provider_b {

inline constexpr std::size_t kPeriodCount = 8;

// The two page addresses next to a city's page address; none when the address has no "/".
std::optional<std::u16string> FirstPageAddress(std::u16string_view pageAddress);
std::u16string SecondPageAddress(std::u16string_view firstPageAddress);

// Fills periods 0..5 from a first page (one that shows ">Now") or 6..7 from a second page. False
// when a marker is missing; the periods read up to then stay filled.
bool ReadPage(std::u16string_view page, CityJob& job);

// The file of the job's eight periods: DayRecords 1..7, the current conditions left out.
WeatherFile BuildWeatherFile(const CityJob& job, const ce::SYSTEMTIME& now);

} // namespace skyfetch::provider_b
