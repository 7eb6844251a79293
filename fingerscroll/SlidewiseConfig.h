#pragma once
// "Slidewise.Cfg": which applications get finger scrolling, and an optional log file. The file is
// outside input (anyone can edit it on the phone), so every list it fills is bounded.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace swipedeck {

class SlidewiseConfig {
public:
    // A line is read in pieces of this many bytes; a longer line becomes several.
    static constexpr int kPieceBytes = 255;
    static constexpr std::size_t kMaxApps = 256;
    static constexpr std::size_t kMaxNameChars = 255;

    enum class Filter {
        ExcludeListed, // the listed applications get no finger scrolling
        OnlyListed,    // only the listed applications get it
    };

    // Reads the file at a device path given in the ANSI code page; false when it does not open,
    // which leaves the defaults.
    bool Read(const char* path);
    // One piece as the line reader returns it, its line end included.
    void ApplyPiece(std::string_view piece);

    Filter filter() const { return m_filter; }
    const std::vector<std::u16string>& apps() const { return m_apps; }
    // The last "LOGFILE" value, in the ANSI code page as the file gave it.
    const std::optional<std::string>& log_path() const { return m_logPath; }
    // "APP" lines that did not fit the list.
    std::size_t dropped_apps() const { return m_droppedApps; }

private:
    Filter m_filter = Filter::ExcludeListed;
    std::vector<std::u16string> m_apps;
    std::optional<std::string> m_logPath;
    std::size_t m_droppedApps = 0;
};

} // namespace swipedeck
