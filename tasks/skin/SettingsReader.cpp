/*
 * Splits a text into its non-empty lines and searches them for "key=value" pairs on request.
 * Nothing is parsed ahead: each FindNext scans the lines from m_next, and a match moves m_next
 * just past itself. Load and LoadText both start afresh from the top.
 */
#include "tasks/skin/SettingsReader.h"

#include "tasks/DeviceFile.h"

#include "platform/kernel/CodePage.h"

#include <algorithm>

namespace taskwarden {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Folds the letters a to z only; other bytes have to match exactly.
               auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
               return up(x) == up(y);
           });
}

} // namespace

bool SettingsReader::Load(const std::u16string& path) {
    Unload();
    DeviceStream stream(ce::_wfopen(path.c_str(), u"rt"));
    if (!stream)
        return false;
    std::string text;
    char buffer[4096];
    for (;;) {
        const std::size_t got = ce::fread(buffer, 1, sizeof buffer, stream.get());
        text.append(buffer, got);
        // A short read means the end of the file or an error; either way the text so far is used.
        if (got < sizeof buffer)
            break;
    }
    LoadText(text);
    return true;
}

void SettingsReader::LoadText(std::string_view text) {
    Unload();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Skips empty lines: "a=1\n\nb=2" gives two lines, as the second newline is found right at
        // `start`.
        if (end > start)
            m_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

void SettingsReader::Unload() {
    m_lines.clear();
    m_next = 0;
}

std::optional<std::u16string> SettingsReader::FindNext(std::u16string_view key) {
    // The lines are kept as bytes, so the key is converted once instead of each line.
    const std::string wanted = ce::WideToAnsi(key);
    const std::size_t count = m_lines.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (m_next + step) % count;
        const std::string_view line = m_lines[index];
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !EqualIgnoringCase(Trim(line.substr(0, equals)), wanted))
            continue;
        // Moved only on a match, so a missing key does not disturb the position.
        m_next = index + 1;
        // Split at the first "=", so later ones stay in the value.
        return ce::AnsiToWide(Trim(line.substr(equals + 1)));
    }
    return std::nullopt;
}

} // namespace taskwarden
