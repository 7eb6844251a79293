// The favourite-city list is written outside the suite. Whatever its first line holds, splitting it
// must end without fault and give only entries with a city key.

#include "weather/CityList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using skyfetch::CityList;
    const auto line = CityList::FirstLine(std::span(data, size));
    if (line.size() > CityList::kMaxLineBytes)
        std::abort();
    // One unit per byte, so the separators U+0004 and U+0005 are easy to reach; then as UTF-16.
    std::u16string narrow(line.begin(), line.end());
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    for (const auto& text : {narrow, wide})
        for (const auto& city : CityList::Parse(text))
            if (city.cityKey.empty() || city.cityKey.find(u'\u0004') != std::u16string::npos)
                std::abort();
    return 0;
}
