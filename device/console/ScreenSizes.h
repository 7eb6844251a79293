#pragma once
// The screen sizes the phone can be given: the twelve that the skins are made for. Any other size
// would boot a phone nothing is drawn for (and a huge one costs gigabytes), so `--screen`, `boot` and
// `rotate` take only these.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace travona {

struct ScreenSizeEntry {
    int width;
    int height;
};

std::span<const ScreenSizeEntry> SupportedScreenSizes();

// "WxH" naming one of the supported sizes.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text);

// "240x240, 240x320, ..., 800x480", for the sentences that refuse a size.
std::string SupportedScreenSizeList();

} // namespace travona
