// Provider B's mobile pages are outside input. Whatever a page holds, reading it as a first or a
// second page and building the data file must end without fault.

#include "weather/providers/ProviderBParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skyfetch;
    std::u16string page;
    page.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        page.push_back(static_cast<char16_t>(data[i]));
    CityJob job;
    const bool read = provider_b::ReadPage(page, job);
    provider_b::ReadPage(page.substr(page.size() / 2), job);
    if (const auto first = provider_b::FirstPageAddress(page))
        provider_b::SecondPageAddress(*first);
    job.periodCount = provider_b::kPeriodCount;
    const WeatherFile file = provider_b::BuildWeatherFile(job, ce::SYSTEMTIME{});
    if (file.days.size() != provider_b::kPeriodCount - 1 ||
        (read && job.periods[0].text4 != u"Now" && page.find(u">Now") != std::u16string::npos))
        std::abort();
    return 0;
}
