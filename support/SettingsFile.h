#pragma once
// Reads a skin's ".inf" text file whole into memory and answers key lookups, lookups after a screen
// section marker such as ";240x320", and rectangle values. Short-lived: a caller loads, looks up and
// unloads at once.
//
// A key line is a key, "=", a value; both sides are trimmed of blanks, tabs, CR and LF, and keys match
// without regard to case. Every other line is a comment or a section marker. Sections have no end: a
// lookup after a marker runs on to the end of the file.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// A rectangle's edges are held this far from 0 at most: a thousand times any screen, and far enough
// from the int range that the sums of a few edges and picture sizes cannot overflow.
inline constexpr std::int64_t kMaxLayoutCoordinate = std::int64_t{1} << 20;

class SettingsFile {
public:
    // A physical line longer than this is kept as several consecutive lines.
    static constexpr int kLinePieceBytes = 255;
    static constexpr int kMaxPathChars = 256;

    SettingsFile() = default;
    explicit SettingsFile(std::u16string path) { Bind(std::move(path)); }

    void Bind(std::u16string path);
    const std::u16string& path() const { return m_path; }

    // Reads the file in text mode. A missing file is created empty and loads with no lines; false only
    // when the file can be neither read nor created.
    bool Load();
    // The same reading over text as a text-mode stream would deliver it, without touching any file.
    void LoadText(std::string_view text);
    void Unload();

    bool loaded() const { return m_loaded; }
    int line_count() const { return static_cast<int>(m_lines.size()); }
    const std::string& line(int index) const { return m_lines.at(static_cast<std::size_t>(index)); }

    // The value of the first key line at or after line `firstLine` whose key equals `key`.
    std::optional<std::u16string> FindValue(std::u16string_view key, int firstLine = 0) const;
    // FindValue after the first line that contains `marker`, or from the top when none does.
    std::optional<std::u16string> FindValueAfterMarker(std::u16string_view key,
                                                       std::u16string_view marker) const;
    // "x, y, width, height" as left x, top y, right x + width - 1, bottom y + height - 1 (inclusive
    // edges), each held within kMaxLayoutCoordinate of 0; `fallback` when the key is missing or has
    // fewer than four fields.
    ce::RECT ReadRect(std::u16string_view key, const ce::RECT& fallback) const;

private:
    void AddPiece(std::string_view piece);

    std::u16string m_path;
    bool m_loaded = false;
    std::vector<std::string> m_lines;
};

} // namespace support
