#pragma once
// The favourite cities, as the Today item's side leaves them in `fav_cities.dat`: one line of entries,
// each ended by U+0005, with fields separated by U+0004 (title, provider, page address, city key).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skyfetch {

struct CityEntry {
    std::int32_t provider = 0;
    std::u16string pageAddress;
    std::u16string cityKey;
    bool operator==(const CityEntry&) const = default;
};

class CityList {
public:
    // Only the first line counts, and no more of it than this many bytes.
    static constexpr std::size_t kMaxLineBytes = 2591;

    // The entries of a line, in order. Entries without a usable city key are left out.
    static std::vector<CityEntry> Parse(std::u16string_view line);

    // The bytes of the file's first line (without the line feed), cut to kMaxLineBytes.
    static std::span<const std::uint8_t> FirstLine(std::span<const std::uint8_t> fileBytes);

    // The entries of `fav_cities.dat` in `programFolder`; none when the file is missing or unreadable.
    static std::vector<CityEntry> Read(const std::u16string& programFolder);
};

} // namespace skyfetch
