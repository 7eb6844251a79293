/*
 * Converts between the bytes of the home file and the list of entries. Reading decodes the whole
 * text, cuts it at each CR LF and splits every line from the right into type code, target and
 * name; writing joins them again in the opposite order. Both directions use the device's ANSI code
 * page, so a character outside it does not survive a save.
 */
#include "tasks/HomeList.h"

#include "tasks/DeviceFile.h"
#include "tasks/TaskwardenIds.h"

#include "platform/kernel/CodePage.h"

#include <algorithm>

namespace taskwarden {

namespace {

constexpr char16_t kSeparator = 0x03;
constexpr std::size_t kFieldChars = 259;

// Cuts at the first null or after 259 characters, whichever comes first: a field of 300 characters
// keeps 259. With no null, find gives npos and the minimum picks the limit.
std::u16string Field(std::u16string_view text) {
    text = text.substr(0, std::min(text.find(u'\0'), kFieldChars));
    return std::u16string(text);
}

// As the C library's wide atoi: blanks, a sign, then digits up to the first other character. Out of
// range values saturate instead of overflowing.
int ParseTypeCode(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), 1LL << 31);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Writing | for the separator, "A|B|5" gives name A, target B and type 5, and "A|B|C|5" gives name
// A, target C and type 5. "A|5" has a type but an empty target, and "A" alone has no type code at
// all.
HomeEntry ParseLine(std::u16string_view line) {
    HomeEntry entry;
    const std::size_t last = line.rfind(kSeparator);
    if (last == std::u16string_view::npos) {
        entry.name = Field(line);
        return entry;
    }
    entry.typeCode = ParseTypeCode(line.substr(last + 1));
    const std::u16string_view left = line.substr(0, last);
    const std::size_t previous = left.rfind(kSeparator);
    if (previous == std::u16string_view::npos) {
        entry.name = Field(left);
        return entry;
    }
    entry.target = Field(left.substr(previous + 1));
    std::u16string_view name = left.substr(0, previous);
    // Fields beyond the three are dropped; the name is what stands left of them.
    if (const std::size_t extra = name.find(kSeparator); extra != std::u16string_view::npos)
        name = name.substr(0, extra);
    entry.name = Field(name);
    return entry;
}

} // namespace

HomeList ParseHomeList(std::string_view bytes, unsigned codePage) {
    const std::u16string text = ce::AnsiToWide(bytes, codePage);
    HomeList list;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u"\r\n", start);
        // Text after the last CR LF is not taken: "a", CR LF, "b" gives one entry. An empty line
        // gives an entry with an empty name and no type.
        if (end == std::u16string::npos)
            break;
        list.push_back(ParseLine(std::u16string_view(text).substr(start, end - start)));
        start = end + 2;
    }
    return list;
}

std::string FormatHomeList(const HomeList& list, unsigned codePage) {
    std::string bytes;
    for (const HomeEntry& entry : list) {
        bytes += ce::WideToAnsi(entry.name, codePage);
        // A line that named no target and no type goes back as it came, so it still does nothing
        // rather than becoming a program with an empty path.
        if (!entry.typeCode) {
            bytes += "\r\n";
            continue;
        }
        // Both separators are written even when the target is empty, so "A|5" goes back as "A||5",
        // which parses to the same entry.
        bytes += static_cast<char>(kSeparator);
        bytes += ce::WideToAnsi(entry.target, codePage);
        bytes += static_cast<char>(kSeparator);
        bytes += std::to_string(entry.typeCode.value_or(0));
        bytes += "\r\n";
    }
    return bytes;
}

// No value means the bytes could not be read; a file that reads as no lines gives an empty list,
// and callers treat the two differently.
std::optional<HomeList> ReadHomeList(const std::u16string& programFolder) {
    const auto bytes = ReadWholeFile(programFolder + kHomeAppFile);
    if (!bytes)
        return std::nullopt;
    return ParseHomeList(*bytes, ce::GetACP());
}

bool WriteHomeList(const std::u16string& programFolder, const HomeList& list) {
    return WriteWholeFile(programFolder + kHomeAppFile, FormatHomeList(list, ce::GetACP()));
}

// The entries for the three store types carry a plain word as target instead of a path.
HomeList DefaultHomeList() {
    auto entry = [](const char16_t* name, const char16_t* target, HomeType type) {
        return HomeEntry{name, target, static_cast<int>(type)};
    };
    return {
        entry(u"Internet Explorer", u"\\Windows\\iexplore.exe", HomeType::Program),
        entry(u"Windows Media", u"\\Windows\\wmplayer.exe", HomeType::Program),
        entry(u"Contacts", u"Contact", HomeType::Contacts),
        entry(u"Calendar", u"Calendar", HomeType::Calendar),
        entry(u"Tasks", u"Tasks", HomeType::Tasks),
        entry(u"Notes", u"\\Windows\\Notes.exe", HomeType::Program),
        entry(u"File Explorer", u"\\Windows\\FEXPLORE.exe", HomeType::Program),
    };
}

} // namespace taskwarden
