/*
 * Builds the skin's colours and picture pack paths from the index file in the interfaces folder.
 * Load reads the file and FromReader looks up each key; ParseColour and PackPath turn the texts
 * into values. Whatever is missing falls back to a default, so loading reports no failure. Since
 * lookups wrap around, the keys may stand in any order in the file.
 */
#include "tasks/skin/SkinSettings.h"

#include "tasks/TaskwardenIds.h"
#include "tasks/skin/SettingsReader.h"

#include <algorithm>
#include <array>

namespace taskwarden {

namespace {

constexpr std::u16string_view kVgaSuffix = u"_VGA";

// The C library's wide atoi; a colour channel keeps its low byte, as the platform's RGB does.
int ParseNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // The cap at 2^31 on each digit keeps the product far inside 64 bits, however long the number.
    // Parsing stops at the first character that is not a digit, so "12px" gives 12 and "px" gives
    // 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), 1LL << 31);
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::optional<ce::COLORREF> ParseColour(std::u16string_view value) {
    // No value means no colour, and the caller keeps its default; a text with fewer than two
    // commas gives black instead.
    if (value.empty())
        return std::nullopt;
    std::array<int, 3> parts{};
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t comma = value.find(u',', start);
        const bool last = k == 2;
        if (!last && comma == std::u16string_view::npos)
            return ce::RGB(0, 0, 0);
        // The third part runs to the end of the text, and its number ends at the first non-digit:
        // "10,20,30,40" gives 10, 20, 30.
        parts[static_cast<std::size_t>(k)] =
            ParseNumber(value.substr(start, last ? std::u16string_view::npos : comma - start));
        start = comma + 1;
    }
    // Only the low byte of each part counts, so 300 becomes 44 and -1 becomes 255.
    return ce::RGB(static_cast<ce::BYTE>(parts[0]), static_cast<ce::BYTE>(parts[1]), static_cast<ce::BYTE>(parts[2]));
}

std::u16string PackPath(const std::u16string& programFolder, std::u16string_view value, int scale) {
    std::u16string name(value);
    // At scale 2 the suffix goes before the last dot: "Blue.dat" becomes "Blue_VGA.dat". A name
    // with no dot, or with its only dot in front, gets it at the end. An empty name stays empty,
    // and the result is the folder alone.
    if (scale == 2 && !name.empty()) {
        const std::size_t dot = name.rfind(u'.');
        if (dot == std::u16string::npos || dot == 0)
            name += kVgaSuffix;
        else
            name.insert(dot, kVgaSuffix);
    }
    return programFolder + kInterfacesFolder + name;
}

SkinSettings SkinSettings::Load(const std::u16string& programFolder, int scale) {
    SettingsReader reader;
    // Without the file the colours keep their initial values and both packs get the same path.
    if (!reader.Load(programFolder + kInterfacesFolder + kSkinIndexFile)) {
        SkinSettings defaults;
        defaults.generalPack = PackPath(programFolder, u"", scale);
        defaults.optionPack = defaults.generalPack;
        return defaults;
    }
    return FromReader(reader, programFolder, scale);
}

SkinSettings SkinSettings::FromReader(SettingsReader& reader, const std::u16string& programFolder, int scale) {
    SkinSettings skin;
    for (auto [key, colour] : {std::pair{u"Color_BarBtm", &skin.barColour},
                               std::pair{u"Color_TextBarBtm", &skin.barTextColour},
                               std::pair{u"Color_Content", &skin.contentColour},
                               std::pair{u"Color_TextBarContent", &skin.contentTextColour}}) {
        // A colour is overwritten only when its key is found with a non-empty value.
        if (const auto value = reader.FindNext(key))
            if (const auto parsed = ParseColour(*value))
                *colour = *parsed;
    }
    skin.generalPack = PackPath(programFolder, reader.FindNext(u"SkinGeneral").value_or(u""), scale);
    skin.optionPack = PackPath(programFolder, reader.FindNext(u"SkinKaloOption").value_or(u""), scale);
    // Empties the caller's reader, so it has to be loaded again before another use.
    reader.Unload();
    return skin;
}

} // namespace taskwarden
