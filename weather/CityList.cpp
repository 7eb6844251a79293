/*
 * Turns the favourites file into a list of cities. Read takes a limited number of bytes from the
 * file, FirstLine and a search for a zero byte cut them to the usable line, and Parse splits the
 * widened text at the end marks. An entry that cannot be used is dropped without stopping the ones
 * after it.
 */
#include "weather/CityList.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Stdio.h"
#include "shared/WeatherContract.h"
#include "weather/Text.h"

#include <algorithm>
#include <optional>

namespace skyfetch {

namespace {
constexpr char16_t kEntryEnd = u'\u0005';
constexpr char16_t kFieldSeparator = u'\u0004';

// Takes both `title, key` and `title, provider, address, key`. The first character after the title
// decides: 0 or 1 means a provider field follows, anything else leaves provider 0 and no address.
// An empty title or a missing separator gives no city.
std::optional<CityEntry> ParseEntry(std::u16string_view entry) {
    const std::size_t first = entry.find(kFieldSeparator);
    if (first == std::u16string_view::npos || first == 0)
        return std::nullopt;
    const std::u16string_view rest = entry.substr(first + 1);
    CityEntry city;
    const bool numbered = !rest.empty() && (rest.front() == u'0' || rest.front() == u'1');
    if (numbered) {
        const std::size_t providerEnd = rest.find(kFieldSeparator);
        // A numbered provider with nothing after it leaves no field for a city key.
        if (providerEnd == std::u16string_view::npos)
            return std::nullopt;
        city.provider = ReadInteger(rest.substr(0, providerEnd));
        const std::size_t addressEnd = rest.find(kFieldSeparator, providerEnd + 1);
        // With three fields, as in `title, 1, key`, no separator closes an address, so it stays
        // empty and the last field is still the key.
        if (addressEnd != std::u16string_view::npos)
            city.pageAddress = rest.substr(providerEnd + 1, addressEnd - providerEnd - 1);
    }
    // The key is whatever follows the last separator, however many fields come before it.
    city.cityKey = entry.substr(entry.rfind(kFieldSeparator) + 1);
    // Without a key there is no file to write.
    if (city.cityKey.empty())
        return std::nullopt;
    return city;
}
} // namespace

std::vector<CityEntry> CityList::Parse(std::u16string_view line) {
    std::vector<CityEntry> cities;
    // Text after the last end mark is never parsed, so an entry cut off by the byte limit does not
    // become a city with half a key.
    for (std::size_t end = line.find(kEntryEnd); end != std::u16string_view::npos;
         end = line.find(kEntryEnd)) {
        if (auto city = ParseEntry(line.substr(0, end)))
            cities.push_back(std::move(*city));
        line.remove_prefix(end + 1);
    }
    return cities;
}

std::span<const std::uint8_t> CityList::FirstLine(std::span<const std::uint8_t> fileBytes) {
    // The cut comes before the search, so a line feed beyond the limit plays no part. Without a
    // line feed, all the bytes kept are the line.
    const auto bytes = fileBytes.first(std::min(fileBytes.size(), kMaxLineBytes));
    const auto lineFeed = std::find(bytes.begin(), bytes.end(), std::uint8_t{'\n'});
    return bytes.first(static_cast<std::size_t>(lineFeed - bytes.begin()));
}

std::vector<CityEntry> CityList::Read(const std::u16string& programFolder) {
    const std::u16string path = programFolder + travona::kFavouriteCitiesFile;
    ce::FILE* stream = ce::_wfopen(path.c_str(), u"rb");
    if (!stream)
        return {};
    std::vector<std::uint8_t> bytes(kMaxLineBytes);
    // fread may return fewer bytes than asked for; shrinking to its count drops the unused zeros.
    bytes.resize(ce::fread(bytes.data(), 1, bytes.size(), stream));
    ce::fclose(stream);
    const auto line = FirstLine(bytes);
    // The line is read as a C string: a zero byte ends it.
    const auto zero = std::find(line.begin(), line.end(), std::uint8_t{0});
    const std::string text(line.begin(), zero);
    return Parse(ce::AnsiToWide(text));
}

} // namespace skyfetch
