// Provider A's town pages are outside input. Whatever a page holds, reading its table, joining three
// pages and building the data file must end without fault, and the file must keep its layout.

#include "weather/providers/ProviderAParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::u16string_view kImagePrefix = u"http://i/images/";

// The page download widens a windows-1251 page one code unit per byte.
std::u16string Widened(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char16_t>(data[i]));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skyfetch;
    const std::u16string page = Widened(data, size);
    // One page read once stands for all three: joining them is where repeated headers matter.
    const provider_a::PagePeriods periods =
        provider_a::ReadTable(provider_a::ExtractTable(page), kImagePrefix);
    CityJob job;
    for (std::size_t i = 0; i < provider_a::kPageCount; ++i)
        provider_a::AppendPage(job, periods);
    if (job.periodCount > kMaxPeriods)
        std::abort();
    ce::SYSTEMTIME now;
    now.wYear = 2008;
    WeatherFile file = provider_a::BuildWeatherFile(job, now);
    const WeatherFile previous = file;
    provider_a::KeepEarlierParts(file, previous);
    if (file.days.size() > job.periodCount || EncodeWeatherFile(file).size() != 24 + file.days.size() * 740)
        std::abort();
    return 0;
}
