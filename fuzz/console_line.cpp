// Script lines come from files that people write, and `travona ctl` and the viewer's console pass
// their words through the same reader. Whatever a line holds, splitting it and reading its words as
// numbers, counts, screen sizes and times must end without fault; the words, quoted again, must split
// back to themselves, a size is one the skins are made for, and a time must print as text that reads
// back as the same time.

#include "device/console/Console.h"
#include "device/console/ScreenSizes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using travona::Console;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

std::string Quoted(const std::string& word) {
    std::string text = "\"";
    for (const char c : word)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

bool SameTime(const ce::SYSTEMTIME& a, const ce::SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wDayOfWeek == b.wDayOfWeek;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto words = Console::SplitLine(line);
    if (!words)
        return 0;
    std::string requoted;
    for (const std::string& word : *words) {
        requoted += Quoted(word) + " ";
        travona::ParseNumber(word);
        if (const auto count = travona::ParseCount(word))
            Require(*count <= 0x7FFFFFFFu);
        // A size is taken only when it is one the skins are made for.
        if (const auto screen = travona::ParseScreenSize(word)) {
            bool listed = false;
            for (const auto& size : travona::SupportedScreenSizes())
                listed = listed || (size.width == screen->first && size.height == screen->second);
            Require(listed);
        }
        if (const auto time = travona::ParseIsoTime(word)) {
            const auto again = travona::ParseIsoTime(travona::FormatIsoTime(*time));
            Require(again && SameTime(*again, *time));
        }
    }
    const auto split = Console::SplitLine(requoted);
    Require(split && *split == *words);
    return 0;
}
