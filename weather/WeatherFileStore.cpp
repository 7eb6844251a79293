/*
 * Keeps one data file per city key and replaces it as a whole. Write encodes the records into an
 * aside file named after the process, flushes and closes it, and then moves it over the final
 * name; Read takes in a bounded number of bytes and leaves short or damaged content to
 * DecodeWeatherFile. Both refuse an unusable key before a path is built from it.
 */
#include "weather/WeatherFileStore.h"

#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Stdio.h"
#include "platform/kernel/Strings.h"
#include "shared/WeatherContract.h"
#include "weather/FileHandle.h"

#include <string>
#include <vector>

namespace skyfetch {

namespace {

constexpr std::u16string_view kForbiddenInKey = u"\\/:*?\"<>|";
constexpr char16_t kFirstPrintable = u' ';
// 24 + 33 * 740 = 24444 bytes; whatever a longer file holds beyond that is not read.
constexpr std::size_t kMaxFileBytes = sizeof(WeatherFileHeader) + kMaxDayRecords * sizeof(DayRecord);
constexpr std::u16string_view kAsideSuffix = u".new";


} // namespace

bool WeatherFileStore::IsUsableCityKey(std::u16string_view cityKey) {
    if (cityKey.empty() || cityKey == u"." || cityKey == u"..")
        return false;
    for (char16_t c : cityKey)
        if (c < kFirstPrintable || kForbiddenInKey.find(c) != std::u16string_view::npos)
            return false;
    return true;
}

std::u16string WeatherFileStore::PathOf(std::u16string_view cityKey) const {
    return m_programFolder + travona::kWeatherFolder + u"\\" + std::u16string(cityKey) +
           travona::kWeatherFileExtension;
}

std::optional<WeatherFile> WeatherFileStore::Read(std::u16string_view cityKey) const {
    if (!IsUsableCityKey(cityKey))
        return std::nullopt;
    ce::FILE* stream = ce::_wfopen(PathOf(cityKey).c_str(), u"rb");
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(kMaxFileBytes);
    const std::size_t read = ce::fread(bytes.data(), 1, bytes.size(), stream);
    ce::fclose(stream);
    bytes.resize(read);
    return DecodeWeatherFile(bytes);
}

bool WeatherFileStore::Write(std::u16string_view cityKey, const WeatherFile& file) const {
    if (!IsUsableCityKey(cityKey))
        return false;
    const std::u16string folder = m_programFolder + travona::kWeatherFolder;
    // The result is ignored because the call also fails when the folder exists; a folder that is
    // really missing shows up when the aside file cannot be created.
    ce::CreateDirectory(folder.c_str(), nullptr); // normally there already
    const std::u16string path = PathOf(cityKey);
    // Two updates of one city may run at once; each writes its own aside file.
    const std::u16string aside =
        path + u"." + ce::DecimalText(ce::GetCurrentProcessId()) + std::u16string(kAsideSuffix);
    const std::vector<std::uint8_t> bytes = EncodeWeatherFile(file);

    bool written = false;
    {
        FileHandle out(ce::CreateFile(aside.c_str(), ce::GENERIC_WRITE, 0, nullptr, ce::CREATE_ALWAYS,
                                      ce::FILE_ATTRIBUTE_NORMAL, ce::HANDLE{}));
        if (!out.ok())
            return false;
        ce::DWORD done = 0;
        written =
            ce::WriteFile(out.get(), bytes.data(), static_cast<ce::DWORD>(bytes.size()), &done, nullptr) &&
            done == bytes.size() && ce::FlushFileBuffers(out.get());
        // Close stands first so that it runs even after a failed write, and its own failure counts
        // too. It must come before the move, since the file was opened without sharing and could
        // not be renamed while open.
        written = out.Close() && written;
    }
    if (written && ce::MoveFileEx(aside.c_str(), path.c_str(), ce::MOVEFILE_REPLACE_EXISTING))
        return true;
    ce::DeleteFile(aside.c_str());
    return false;
}

} // namespace skyfetch
