// Weather data files are read back by the next provider A update (to keep earlier parts of today)
// and by the Today item. Whatever bytes a damaged file holds, reading it must end without fault, and
// what was read must write back to a file that reads the same.

#include "weather/providers/ProviderAParser.h"
#include "weather/WeatherData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skyfetch;
    const WeatherFile read = DecodeWeatherFile(std::span(data, size));
    if (read.days.size() > static_cast<std::size_t>(kMaxDayRecords))
        std::abort();
    const auto bytes = EncodeWeatherFile(read);
    const WeatherFile again = DecodeWeatherFile(bytes);
    if (again.days.size() != read.days.size() ||
        (!read.days.empty() && std::memcmp(again.days.data(), read.days.data(), read.days.size() * 740) != 0))
        std::abort();

    CityJob job;
    job.periods[0].text1 = u"Morning Dec 31 Wed";
    job.periodCount = 1;
    WeatherFile fresh = provider_a::BuildWeatherFile(job, read.header.writeTime);
    provider_a::KeepEarlierParts(fresh, read);
    return 0;
}
