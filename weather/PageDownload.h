#pragma once
// Fetches one page into a file beside Skyfetch.exe and reads it back as text. A download thread tries
// up to ten times; the caller waits for it at most ten minutes and then abandons the transfer, which
// stops cleanly, so no thread is ever killed. Pages are outside input: one larger than kMaxPageBytes
// counts as a failed download and is not tried again.

#include <cstddef>
#include <optional>
#include <string>

namespace skyfetch {

class PageDownload {
public:
    static constexpr int kTries = 10;
    static constexpr unsigned kWaitMs = 600'000;
    static constexpr std::size_t kChunkBytes = 10'240;
    // Far above any forecast page (the largest are some tens of kilobytes), far below what would
    // strain the phone's memory.
    static constexpr std::size_t kMaxPageBytes = 1 << 20;

    // The page text, converted chunk by chunk from the device's ANSI code page; nothing when no try
    // succeeded, the wait ran out or the page is too large. The file is deleted after reading.
    static std::optional<std::u16string> Fetch(const std::u16string& address,
                                               const std::u16string& targetFile);
};

} // namespace skyfetch
