/*
 * Parses the sound table into pairs of key and file name and looks keys up in them. The text is
 * split at line feeds, and each line is cleaned before its first equals sign divides it. Entries
 * stay in the device's code page: Find converts the wanted key to it before comparing and converts
 * the file name back to wide text on the way out.
 */
#include "tasks/SoundTable.h"

#include "tasks/DeviceFile.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Strings.h"

namespace taskwarden {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kComment = "//";

std::string_view TrimStart(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view TrimEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of(kBlanks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

} // namespace

SoundTable SoundTable::Load(const std::u16string& path) {
    const auto bytes = ReadWholeFile(path);
    return bytes ? FromText(*bytes) : SoundTable{};
}

SoundTable SoundTable::FromText(std::string_view bytes) {
    SoundTable table;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // A text-mode read would have made the CR of a CR LF part of the line end.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The length is taken before trimming but without the line end, so 255 bytes pass and 256
        // do not, even when the excess is blanks.
        if (line.size() > kMaxLineBytes)
            continue;
        // The line is a C string to the reader: a zero byte ends it.
        line = line.substr(0, line.find('\0'));
        line = TrimEnd(TrimStart(line));
        if (line.empty() || line.starts_with(kComment))
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // Later equals signs belong to the file name: "error = a=b.wav" gives the key "error" and
        // the file "a=b.wav". With nothing after the sign the entry is still kept, with an empty
        // file.
        table.m_entries.push_back(
            Entry{std::string(TrimEnd(line.substr(0, equals))), std::string(TrimStart(line.substr(equals + 1)))});
    }
    return table;
}

std::optional<std::u16string> SoundTable::Find(std::u16string_view key) const {
    const std::string wanted = ce::WideToAnsi(key);
    for (const Entry& entry : m_entries)
        if (ce::EqualIgnoringCase(entry.key, wanted))
            return ce::AnsiToWide(entry.file);
    return std::nullopt;
}

} // namespace taskwarden
