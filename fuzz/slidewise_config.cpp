// Fuzzes Swipedeck's "Slidewise.Cfg" reader: the bytes are split into pieces as the line reader hands
// them over (at most 255 bytes, a line feed ending a piece), then every bound the engine relies on is
// checked.

#include "fingerscroll/SlidewiseConfig.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using swipedeck::SlidewiseConfig;
    SlidewiseConfig config;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        std::size_t length = std::min<std::size_t>(rest.size(), SlidewiseConfig::kPieceBytes);
        const std::size_t lineEnd = rest.substr(0, length).find('\n');
        if (lineEnd != std::string_view::npos)
            length = lineEnd + 1;
        config.ApplyPiece(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    if (config.apps().size() > SlidewiseConfig::kMaxApps)
        __builtin_trap();
    for (const std::u16string& name : config.apps())
        if (name.empty() || name.size() > SlidewiseConfig::kMaxNameChars)
            __builtin_trap();
    if (config.log_path() && (config.log_path()->empty() || config.log_path()->size() > SlidewiseConfig::kPieceBytes))
        __builtin_trap();
    return 0;
}
