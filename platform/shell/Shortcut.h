#pragma once
// The phone's shortcut files (".lnk"): one line, the length of what follows the "#", then the target
// in double quotes when it holds blanks, then its arguments: 23#"\Windows\cprog.exe" -n

#include <optional>
#include <string>
#include <string_view>

namespace ce {

struct Shortcut {
    std::u16string target;
    std::u16string arguments;
};

std::optional<Shortcut> ParseShortcut(std::string_view text);
std::string ShortcutText(const std::u16string& target, const std::u16string& arguments);

} // namespace ce
