#pragma once
// Provider A's town pages: each carries an HTML table of eleven forecast periods inside a script
// variable. The reader cuts the table out, reads its seven rows, and the periods of the three pages
// are joined and grouped into days and parts of a day for the weather data file. Everything here
// works on the page text alone; downloading and files are the update's business.

#include "weather/CityJob.h"
#include "weather/WeatherData.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skyfetch::provider_a {

inline constexpr std::size_t kPeriodsPerPage = 11;
inline constexpr std::size_t kPageCount = 3;
using PagePeriods = std::array<ForecastPeriod, kPeriodsPerPage>;

// The page paths below the page host, in download order.
std::u16string PagePath(std::size_t page, std::u16string_view cityKey);

// The table text of a page; empty when the page has none.
std::u16string ExtractTable(std::u16string_view page);

// The eleven periods of a table; an empty or damaged table leaves them (or the missing parts) empty.
PagePeriods ReadTable(std::u16string_view table, std::u16string_view imagePrefix);

// Header cells and wind cells use the site's own words; these give them in English.
std::u16string ReplaceHeaderWords(std::u16string cell);
std::u16string ReplaceWindLetters(std::u16string cell);

// Appends one page's periods to the job. The site repeats the last period of a page at the start of
// the next; when the last stored header appears anywhere in the new page, the new page's first period
// is taken for that repeat and dropped.
void AppendPage(CityJob& job, const PagePeriods& page);

// The file for the job's periods, with `now` as write time and as the running year.
WeatherFile BuildWeatherFile(const CityJob& job, const ce::SYSTEMTIME& now);

// Parts of today that the site no longer lists come from the previous file, when both files begin
// with the same day.
void KeepEarlierParts(WeatherFile& fresh, const std::optional<WeatherFile>& previous);

} // namespace skyfetch::provider_a
