/*
 * Converts between the text of a shortcut file and its target and arguments. ParseShortcut accepts
 * a quoted or a bare target, while ShortcutText always writes quotes, so targets with blanks
 * survive the round trip.
 */
#include "platform/shell/Shortcut.h"

#include "platform/kernel/CodePage.h"

namespace ce {

std::optional<Shortcut> ParseShortcut(std::string_view text) {
    const auto hash = text.find('#');
    if (hash == std::string_view::npos || hash == 0)
        return std::nullopt;
    // The prefix must be all digits, but its value is not compared with the length of the rest.
    for (std::size_t i = 0; i < hash; ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    std::string_view rest = text.substr(hash + 1);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n'))
        rest.remove_suffix(1);
    Shortcut shortcut;
    std::string_view target;
    if (!rest.empty() && rest.front() == '"') {
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        target = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    } else {
        // A bare target ends at the first blank; without one, it takes the whole rest and there
        // are no arguments.
        const auto blank = rest.find(' ');
        target = rest.substr(0, blank);
        rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
    }
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (target.empty())
        return std::nullopt;
    shortcut.target = AnsiToWide(target);
    shortcut.arguments = AnsiToWide(rest);
    return shortcut;
}

// The count covers quotes and arguments but not the line end: "\a.exe" with -n gives 8 + 3 = 11.
std::string ShortcutText(const std::u16string& target, const std::u16string& arguments) {
    std::string body = "\"" + WideToAnsi(target) + "\"";
    if (!arguments.empty())
        body += " " + WideToAnsi(arguments);
    return std::to_string(body.size()) + "#" + body + "\r\n";
}

} // namespace ce
