#pragma once
// The skin as the whole program uses it: four colours and the two image packs named by the skin
// description "Default.inf" in the interfaces folder. Read once at start-up; what the description
// lacks keeps its default.

#include "platform/gdi/Gdi.h"

#include <optional>
#include <string>
#include <string_view>

namespace taskwarden {

class SettingsReader;

struct SkinSettings {
    ce::COLORREF barColour = ce::RGB(102, 102, 102);
    ce::COLORREF barTextColour = ce::RGB(255, 255, 255);
    ce::COLORREF contentColour = ce::RGB(136, 136, 136);
    ce::COLORREF contentTextColour = ce::RGB(255, 255, 255);
    // Full device paths. An empty value names the interfaces folder itself, where no image is found.
    std::u16string generalPack;
    std::u16string optionPack;

    // `programFolder` ends in a backslash. A missing description keeps every default.
    static SkinSettings Load(const std::u16string& programFolder, int scale);
    static SkinSettings FromReader(SettingsReader& reader, const std::u16string& programFolder, int scale);
};

// "red, green, blue" in decimal. Nothing for an empty value (the default stays); fewer than three
// parts give black.
std::optional<ce::COLORREF> ParseColour(std::u16string_view value);
// The pack's path in the interfaces folder; at scale 2 "_VGA" goes before the last full stop, or at
// the end when there is none or only a leading one.
std::u16string PackPath(const std::u16string& programFolder, std::u16string_view value, int scale);

} // namespace taskwarden
