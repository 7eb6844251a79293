/*
 * Reads, edits and rewrites the device settings as an ordered list of key and value pairs, where
 * an empty key marks a line kept only for its text. Load fills the list, value and set_value look
 * keys up in it, and Save writes it back in the same order. The two free functions at the end run
 * the whole cycle; saving loads first, so lines with other keys are already in the list when it is
 * written.
 */
#include "platform/kernel/DeviceSettingsFile.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Strings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

namespace ce {

namespace {

constexpr std::string_view kScreenKey = "screen";
constexpr std::string_view kCodePageKey = "codepage";
constexpr std::size_t kMaxLine = 4096; // longer lines are not settings; they are dropped

// Also strips the '\r' that a CRLF file leaves on each line, since the file is read in binary
// mode. Text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The whole text must be digits: "12a" stops before the 'a' and is refused, as are "-1", an empty
// text and a number too large for unsigned.
std::optional<unsigned> ParseNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

bool DeviceSettingsFile::Load() {
    m_entries.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine)
            continue;
        // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            // Comments and blank lines go back into the file as they were.
            m_entries.emplace_back(std::string{}, std::string(Trim(line)));
            continue;
        }
        const std::string_view key = Trim(std::string_view(line).substr(0, equals));
        if (key.empty())
            continue;
        m_entries.emplace_back(std::string(key),
                               std::string(Trim(std::string_view(line).substr(equals + 1))));
    }
    // Reaching the end of the file also ends the loop, so only a real read error counts as
    // failure.
    return !in.bad();
}

bool DeviceSettingsFile::Save() const {
    std::filesystem::path temporary = m_path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const auto& [key, value] : m_entries) {
            // Lines without a key are written as bare text, without an '='.
            if (!key.empty())
                out << key << '=';
            out << value << '\n';
        }
        // Flushing first brings buffered write errors out before the old file is replaced; the
        // enclosing block then closes the stream ahead of the rename.
        out.flush();
        if (!out)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, m_path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<std::string> DeviceSettingsFile::value(std::string_view key) const {
    // The last line of a key wins, as a person appending a line to the file would expect.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (!it->first.empty() && EqualIgnoringCase(it->first, key))
            return it->second;
    return std::nullopt;
}

// Keeps the first entry of the key, with its place and spelling, and erases later ones; a stale
// duplicate left behind would win in value(). Setting "a" to 3 in a=1, b=5, a=2 leaves a=3, b=5.
void DeviceSettingsFile::set_value(std::string_view key, std::string value) {
    bool found = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.empty() || !EqualIgnoringCase(it->first, key)) {
            ++it;
        } else if (!found) {
            it->second = std::move(value);
            found = true;
            ++it;
        } else {
            it = m_entries.erase(it);
        }
    }
    if (!found)
        m_entries.emplace_back(std::string(key), std::move(value));
}

// "240x320" splits at index 3 into 240 and 320. Blanks around the 'x' and a second 'x' are
// refused, because ParseNumber accepts digits alone.
std::optional<std::pair<int, int>> DeviceSettingsFile::ParseScreen(std::string_view text) {
    text = Trim(text);
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseNumber(text.substr(0, x));
    const auto height = ParseNumber(text.substr(x + 1));
    const auto fits = [](std::optional<unsigned> side) {
        return side && *side >= 1 && *side <= static_cast<unsigned>(MAX_SCREEN_SIDE);
    };
    if (!fits(width) || !fits(height))
        return std::nullopt;
    return std::pair{static_cast<int>(*width), static_cast<int>(*height)};
}

DeviceSettings DeviceSettingsFile::settings() const {
    DeviceSettings settings;
    if (const auto screen = value(kScreenKey)) {
        if (const auto size = ParseScreen(*screen)) {
            settings.screen_width = size->first;
            settings.screen_height = size->second;
        }
    }
    if (const auto page = value(kCodePageKey)) {
        const auto number = ParseNumber(Trim(*page));
        // CP_ACP and CP_OEMCP stand for whatever page is current, so they cannot themselves define
        // the device's page.
        if (number && *number != CP_ACP && *number != CP_OEMCP && IsValidCodePage(*number))
            settings.code_page = *number;
    }
    return settings;
}

void DeviceSettingsFile::set_settings(const DeviceSettings& settings) {
    set_value(kScreenKey,
              std::to_string(settings.screen_width) + "x" + std::to_string(settings.screen_height));
    set_value(kCodePageKey, std::to_string(settings.code_page));
}

DeviceSettings LoadDeviceSettings(const std::filesystem::path& root) {
    auto file = DeviceSettingsFile::InRoot(root);
    file.Load();
    return file.settings();
}

bool SaveDeviceSettings(const std::filesystem::path& root, const DeviceSettings& settings) {
    auto file = DeviceSettingsFile::InRoot(root);
    // The result is not needed: with no file the list is empty, and Save creates one.
    file.Load();
    file.set_settings(settings);
    return file.Save();
}

} // namespace ce
