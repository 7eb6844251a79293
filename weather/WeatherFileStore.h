#pragma once
// The weather data files of the cities, in the "weather" folder beside Skyfetch.exe, one per city key.
// A file is written aside and then put in the old one's place in one step, so a reader (the Today item,
// another update) sees the old file or the new one, never a part; a crash or a full disk during the
// write leaves the old file as it was.

#include "weather/WeatherData.h"

#include <optional>
#include <string>
#include <string_view>

namespace skyfetch {

class WeatherFileStore {
public:
    explicit WeatherFileStore(std::u16string programFolder) : m_programFolder(std::move(programFolder)) {}

    // A city key becomes a file name as it stands, so a key that could name another folder or an
    // invalid file is refused.
    static bool IsUsableCityKey(std::u16string_view cityKey);

    std::u16string PathOf(std::u16string_view cityKey) const;
    // Nothing when the file is missing or the key unusable.
    std::optional<WeatherFile> Read(std::u16string_view cityKey) const;
    bool Write(std::u16string_view cityKey, const WeatherFile& file) const;

private:
    std::u16string m_programFolder;
};

} // namespace skyfetch
