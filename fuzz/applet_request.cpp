// The Control Panel's command line ("LIBRARY,INDEX") comes from any program that opens an applet.
// Whatever it holds, reading it must end without fault and give a library name and an index that a
// library can be asked for, or nothing.

#include "device/stock/ControlPanelProgram.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void Require(bool condition) {
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const auto request = travona::stock::ControlPanelProgram::ParseRequest(text);
    if (!request)
        return 0;
    Require(!request->library.empty());
    Require(request->index >= 0 && request->index <= 9999);
    Require(request->library.size() < text.size());
    return 0;
}
