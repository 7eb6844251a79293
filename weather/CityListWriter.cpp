/*
 * Edits the favourites as raw bytes, so whatever it does not understand in the file stays where it
 * was. Entries finds the cities by passing each piece to the reader's own parser, and listing and
 * removal both build on its byte ranges, so the two agree on what a city is. Add checks and
 * encodes a new entry before it touches the bytes. Load hands over the file's contents, and Save
 * writes the edited bytes to a second file that then takes the place of the first.
 */
#include "weather/CityListWriter.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Stdio.h"
#include "platform/kernel/Strings.h"
#include "shared/WeatherContract.h"
#include "weather/FileHandle.h"
#include "weather/WeatherFileStore.h"

#include <algorithm>
#include <span>

namespace skyfetch {

namespace {

constexpr char kEntryEndByte = '\x05';
constexpr char16_t kEntryEnd = u'\u0005';
constexpr char16_t kFieldSeparator = u'\u0004';
constexpr char16_t kFirstPrintable = u' ';
constexpr std::u16string_view kAsideSuffix = u".new";

// Everything below a space counts, which takes in both separators, the zero byte and the line
// feed; any of these inside a field would change how the line is split or where it ends.
bool HasControlCharacter(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < kFirstPrintable; });
}

// The text in the device's code page; nothing when a character has no byte there, since a substitute
// would change the city's title, address or key behind the user's back.
std::optional<std::string> Encode(std::u16string_view text) {
    // The conversion returns 0 for no characters, which would look like a failure below.
    if (text.empty())
        return std::string();
    const int units = static_cast<int>(text.size());
    ce::BOOL substituted = ce::FALSE;
    // The first call asks for the size alone. The length is passed explicitly, so no terminator is
    // counted or written.
    const int size = ce::WideCharToMultiByte(ce::CP_ACP, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (ce::WideCharToMultiByte(ce::CP_ACP, 0, text.data(), units, bytes.data(), size, nullptr,
                                &substituted) != size ||
        substituted)
        return std::nullopt;
    return bytes;
}


// Closes the stream however the read ends.
class Stream {
public:
    explicit Stream(ce::FILE* stream) : m_stream(stream) {}
    ~Stream() {
        if (m_stream)
            ce::fclose(m_stream);
    }
    // A copy would close the same stream a second time.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ce::FILE* get() const { return m_stream; }

private:
    ce::FILE* m_stream;
};

} // namespace

// Makes the same cuts as CityList::Read: the byte limit, the line feed, then the first zero byte.
// With `abc`, a zero byte and `def`, the result is 3.
std::size_t CityListWriter::ReadableLength() const {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(m_bytes.data()), m_bytes.size());
    const auto line = CityList::FirstLine(bytes);
    // The reader takes the line as a C string: nothing after a zero byte counts.
    return static_cast<std::size_t>(std::find(line.begin(), line.end(), std::uint8_t{0}) - line.begin());
}

// The offsets are positions in `m_bytes`, with `end` one past the end mark, so they hold until the
// next insert or erase.
std::vector<CityListWriter::Span> CityListWriter::Entries() const {
    std::vector<Span> entries;
    const std::string_view readable = std::string_view(m_bytes).substr(0, ReadableLength());
    // The device's code pages hold one character per byte, so an end mark byte is an end mark.
    std::size_t begin = 0;
    for (std::size_t end = readable.find(kEntryEndByte); end != std::string_view::npos;
         begin = end + 1, end = readable.find(kEntryEndByte, begin)) {
        std::u16string text = ce::AnsiToWide(readable.substr(begin, end - begin));
        const std::size_t titleEnd = text.find(kFieldSeparator);
        // The search left the end mark out, and the parser ignores an entry without one.
        text.push_back(kEntryEnd);
        // Whatever the reader makes of the entry is the city; the title is the field it skips.
        std::vector<CityEntry> read = CityList::Parse(text);
        // A piece the parser rejects gets no span and takes no index, but its bytes stay in the
        // file.
        if (read.size() == 1)
            entries.push_back(
                Span{begin, end + 1, TitledCity{text.substr(0, titleEnd), std::move(read.front())}});
    }
    return entries;
}

// The place just behind the last end mark the reader can see, or 0 when there is none. A new entry
// put there is not joined to unfinished text at the end of the line, which moves along behind it.
std::size_t CityListWriter::AppendAt() const {
    const std::size_t lastEnd = std::string_view(m_bytes).substr(0, ReadableLength()).rfind(kEntryEndByte);
    return lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
}

// The order is that of Entries, so a position in this list is the index that Remove takes.
std::vector<TitledCity> CityListWriter::Cities() const {
    std::vector<TitledCity> cities;
    for (Span& entry : Entries())
        cities.push_back(std::move(entry.city));
    return cities;
}

// Returns the first problem it meets, so the order of the tests decides which one is reported when
// there are several.
CityListWriter::Problem CityListWriter::Check(const TitledCity& city) {
    if (city.title.empty())
        return Problem::EmptyTitle;
    if (HasControlCharacter(city.title) || HasControlCharacter(city.city.pageAddress) ||
        HasControlCharacter(city.city.cityKey))
        return Problem::ControlCharacter;
    if (city.city.provider != kProviderA && city.city.provider != kProviderB)
        return Problem::UnknownProvider;
    // Provider A may go without a page address.
    if (city.city.provider == kProviderB && city.city.pageAddress.empty())
        return Problem::MissingPageAddress;
    if (!WeatherFileStore::IsUsableCityKey(city.city.cityKey))
        return Problem::UnusableKey;
    return Problem::None;
}

CityListWriter::Problem CityListWriter::Add(const TitledCity& city) {
    if (const Problem problem = Check(city); problem != Problem::None)
        return problem;
    // Always the four fields, so that the reader finds the provider and the page address where it looks.
    const std::u16string entry = city.title + kFieldSeparator +
                                 ce::DecimalText(static_cast<std::uint32_t>(city.city.provider)) + kFieldSeparator +
                                 city.city.pageAddress + kFieldSeparator + city.city.cityKey + kEntryEnd;
    const std::optional<std::string> bytes = Encode(entry);
    // Nothing has been changed up to here, so a refused city leaves the list as it was.
    if (!bytes)
        return Problem::NotInCodePage;
    const std::size_t at = AppendAt();
    // An entry may end exactly on the limit: at position 2580, 11 bytes reach 2591 and fit, while
    // 12 are refused. Past the limit the reader would lose the end mark and with it the whole
    // city.
    if (at + bytes->size() > CityList::kMaxLineBytes)
        return Problem::LineTooLong;
    m_bytes.insert(at, *bytes);
    return Problem::None;
}

CityListWriter::Problem CityListWriter::Remove(std::size_t index) {
    const std::vector<Span> entries = Entries();
    if (index >= entries.size())
        return Problem::NoSuchCity;
    // The end mark goes with the entry, so the neighbours stay whole. The indexes of later cities
    // drop by one, and a caller removing several must allow for that.
    m_bytes.erase(entries[index].begin, entries[index].end - entries[index].begin);
    return Problem::None;
}

// `bytes` is emptied first and filled at the very end, so a failure never leaves part of a file in
// it.
CityListWriter::Problem CityListWriter::Load(const std::u16string& programFolder, std::string& bytes) {
    bytes.clear();
    const std::u16string path = programFolder + travona::kFavouriteCitiesFile;
    // A file that is not there counts as an empty list and no error, so the first city can be
    // added to it.
    if (ce::GetFileAttributes(path.c_str()) == ce::INVALID_FILE_ATTRIBUTES)
        return Problem::None;
    Stream stream(ce::_wfopen(path.c_str(), u"rb"));
    if (!stream.get())
        return Problem::Unreadable;
    // One byte more than allowed is asked for: getting it shows that the file is too large,
    // without reading the rest.
    std::string read(kMaxFileBytes + 1, '\0');
    read.resize(ce::fread(read.data(), 1, read.size(), stream.get()));
    // A short count alone may just mean the end of the file; ferror tells a failed read apart,
    // which would otherwise pass for a shorter list.
    if (ce::ferror(stream.get()))
        return Problem::Unreadable;
    if (read.size() > kMaxFileBytes)
        return Problem::FileTooLarge;
    bytes = std::move(read);
    return Problem::None;
}

// The old file stays untouched until the new bytes are written, flushed and closed, so a failure
// before the move costs the edit and not the list.
CityListWriter::Problem CityListWriter::Save(const std::u16string& programFolder) const {
    const std::u16string path = programFolder + travona::kFavouriteCitiesFile;
    // Each writer has its own aside file, so two edits at once cannot mix their bytes.
    const std::u16string aside = path + u"." + ce::DecimalText(ce::GetCurrentProcessId()) + u"." +
                                 ce::DecimalText(ce::GetCurrentThreadId()) + std::u16string(kAsideSuffix);
    bool written = false;
    {
        FileHandle out(ce::CreateFile(aside.c_str(), ce::GENERIC_WRITE, 0, nullptr, ce::CREATE_ALWAYS,
                                      ce::FILE_ATTRIBUTE_NORMAL, ce::HANDLE{}));
        if (!out.ok())
            return Problem::WriteFailed;
        ce::DWORD done = 0;
        // WriteFile can succeed with fewer bytes than asked for, so the count is compared too
        // before the flush.
        written = ce::WriteFile(out.get(), m_bytes.data(), static_cast<ce::DWORD>(m_bytes.size()), &done,
                                nullptr) &&
                  done == m_bytes.size() && ce::FlushFileBuffers(out.get());
        // Close stands first so that it runs even after a failed write. The file has to be closed
        // before it can be moved or deleted below, as it was opened without sharing.
        written = out.Close() && written;
    }
    if (written && ce::MoveFileEx(aside.c_str(), path.c_str(), ce::MOVEFILE_REPLACE_EXISTING))
        return Problem::None;
    // Reached when the write or the move failed; the aside file must not stay behind in the
    // folder.
    ce::DeleteFile(aside.c_str());
    return Problem::WriteFailed;
}

} // namespace skyfetch
