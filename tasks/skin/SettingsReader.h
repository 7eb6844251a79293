#pragma once
// Taskwarden's reader of the skin description: the whole file as lines, and key lookups that go on
// from the line after the previous match and wrap around to the top, so a key that occurs on several
// lines yields its next occurrence. Unlike the lock screen's reader it has no section markers and
// never creates a missing file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taskwarden {

class SettingsReader {
public:
    // False when the file cannot be opened; the reader then holds no lines.
    bool Load(const std::u16string& path);
    // The lines of `text` as a text-mode stream delivers them.
    void LoadText(std::string_view text);
    void Unload();

    // The value of the next line whose key, trimmed of blanks, equals `key` ignoring case; the value is
    // the text after the first "=", trimmed of blanks.
    std::optional<std::u16string> FindNext(std::u16string_view key);

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

} // namespace taskwarden
