/*
 * Holds the table of screen sizes the phone accepts and answers from it: as a span, as a parsed
 * "WxH" and as a printable list. All three read the one table, so a size added there is accepted
 * and listed at once.
 */
#include "device/console/ScreenSizes.h"

#include "device/console/Console.h"

#include <array>

namespace travona {

namespace {

// Sorted by width, then height, as the refusal lists them.
constexpr std::array<ScreenSizeEntry, 12> kSizes{{
    {240, 240}, {240, 320}, {240, 400}, {320, 240}, {320, 320}, {400, 240},
    {480, 480}, {480, 640}, {480, 800}, {640, 480}, {640, 640}, {800, 480},
}};

} // namespace

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const ScreenSizeEntry> SupportedScreenSizes() {
    return kSizes;
}

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    // Only a lowercase x separates the numbers; "480X640" is refused.
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseNumber(text.substr(0, x));
    const auto height = ParseNumber(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    // The numbers are compared as parsed and the pair is built from the table, so a huge number is
    // never narrowed to int.
    for (const ScreenSizeEntry& size : kSizes)
        if (size.width == *width && size.height == *height)
            return std::pair<int, int>(size.width, size.height);
    return std::nullopt;
}

std::string SupportedScreenSizeList() {
    std::string list;
    // The separator goes before each size but the first, so none trails at the end.
    for (const ScreenSizeEntry& size : kSizes)
        list += (list.empty() ? "" : ", ") + std::to_string(size.width) + "x" + std::to_string(size.height);
    return list;
}

} // namespace travona
