#pragma once
// The lock screen's diagnostic log, "\log.txt" at the root of the file system: every status change
// and every panel button press is appended as a line of text. So that a phone left on for months does
// not fill its storage, a log that would grow past its limit is first renamed to "\log.old.txt"
// (replacing the older one) and a fresh log begun, which keeps between one and two limits of the
// latest lines.

#include <cstddef>
#include <string>
#include <string_view>

namespace lockveil {

class DiagnosticLog {
public:
    static constexpr std::size_t kDefaultLimit = 64 * 1024;

    DiagnosticLog();
    DiagnosticLog(std::u16string path, std::u16string oldPath, std::size_t limit);

    // Appends the text in the device's code page; a log that cannot be opened is skipped.
    void AppendLog(std::u16string_view text) const;

private:
    std::u16string m_path;
    std::u16string m_oldPath;
    std::size_t m_limit;
};

} // namespace lockveil
