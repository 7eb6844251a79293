#pragma once
// The text that names one Control Panel applet: its name, U+0008, its index in its library, U+0008,
// and the library's file name. Home applications of type 1 store it as their target.

#include <optional>
#include <string>
#include <string_view>

namespace taskwarden {

struct AppletTarget {
    std::u16string name;
    int index = 0;
    std::u16string library;

    std::u16string Format() const;
    // Parsed from the end: the library after the last separator, the index between the last two.
    // Nothing for a text with fewer than two separators, which names no applet (only a hand-edited
    // home list holds one).
    static std::optional<AppletTarget> Parse(std::u16string_view text);

    bool operator==(const AppletTarget&) const = default;
};

} // namespace taskwarden
