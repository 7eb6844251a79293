#pragma once
// Changes to `fav_cities.dat`, as the Today item's settings screen makes them: a city added after the
// last one, a city taken out. An edit touches only the bytes of the entry it adds or removes, so what
// Skyfetch skips (a malformed entry, the text after the last entry, further lines) stays as it was,
// and every city that was read before is read the same way after. The file is written aside and then
// put in the old one's place, so a crash or a full disk leaves the old list whole.

#include "weather/CityList.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skyfetch {

// A favourite city with its title, the field that Skyfetch itself never reads.
struct TitledCity {
    std::u16string title;
    CityEntry city;
    bool operator==(const TitledCity&) const = default;
};

class CityListWriter {
public:
    // The provider numbers that an entry can carry so that the reader takes them as written.
    static constexpr std::int32_t kProviderA = 0;
    static constexpr std::int32_t kProviderB = 1;
    // A list file larger than this is not a city list that anyone wrote by hand; it is left alone.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    enum class Problem {
        None,
        EmptyTitle,       // the reader skips an entry whose title is empty
        ControlCharacter, // a character below U+0020 would end a field, an entry or the line
        UnknownProvider,
        MissingPageAddress, // provider B reads its forecast from the city's own page
        UnusableKey,        // the key names the city's data file
        NotInCodePage,      // a character the device's code page cannot hold
        LineTooLong,        // the entry would lie past the part of the line that Skyfetch reads
        NoSuchCity,
        FileTooLarge,
        Unreadable,
        WriteFailed,
    };

    // Edits the bytes of a list file; empty bytes are a missing file.
    explicit CityListWriter(std::string fileBytes) : m_bytes(std::move(fileBytes)) {}

    // The cities that Skyfetch reads from the bytes, in its order, with their titles.
    std::vector<TitledCity> Cities() const;

    // Why the city cannot stand in the file exactly as given; None when it can.
    static Problem Check(const TitledCity& city);

    // Puts the city after the last one that Skyfetch reads.
    Problem Add(const TitledCity& city);
    // Takes out the city at this place in Cities().
    Problem Remove(std::size_t index);

    const std::string& bytes() const { return m_bytes; }

    // The list file in `programFolder`, which ends with a backslash: its bytes, empty when the file
    // is missing.
    static Problem Load(const std::u16string& programFolder, std::string& bytes);
    Problem Save(const std::u16string& programFolder) const;

private:
    // An entry of the readable part of the line: where its bytes begin, and where the byte after its
    // end mark lies.
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        TitledCity city;
    };
    std::vector<Span> Entries() const;
    // Where the next entry goes: after the last end mark that the reader sees.
    std::size_t AppendAt() const;
    std::size_t ReadableLength() const;

    std::string m_bytes;
};

} // namespace skyfetch
