// Skyfetch's command line comes from the Today item and other programs. Whatever it holds, reading
// it must end without fault.

#include "weather/UpdateRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string line;
    for (std::size_t i = 0; i < size; ++i)
        line.push_back(static_cast<char16_t>(data[i]));
    const auto request = skyfetch::UpdateRequest::Parse(line);
    if (request.all && request.mode != skyfetch::kModeAll)
        std::abort();
    return 0;
}
