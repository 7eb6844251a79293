#pragma once
// The sound table "Sound.inf" in the program folder's "Sound" folder: lines "key = file name", the
// file relative to that folder. Blank lines and lines starting with "//" are skipped, keys compare
// without regard to case and the first line with a key wins, even when it names no file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taskwarden {

class SoundTable {
public:
    // The longest line the table reads. A longer line is skipped whole: neither its start nor its
    // rest can stand for a line of its own.
    static constexpr std::size_t kMaxLineBytes = 255;

    // An empty table when the file cannot be read.
    static SoundTable Load(const std::u16string& path);
    // The file's bytes as text in the device's code page.
    static SoundTable FromText(std::string_view bytes);

    // The file name of the first line whose key is `key`, which may be empty; nothing when no line has it.
    std::optional<std::u16string> Find(std::u16string_view key) const;

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string key;
        std::string file;
    };
    std::vector<Entry> m_entries;
};

} // namespace taskwarden
