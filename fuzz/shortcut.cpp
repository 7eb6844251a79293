// Shortcut files are put on the phone by people and by installers. Whatever a file's line holds,
// reading it must end without fault, and a shortcut read from it must write to a line that reads back
// as the same target and arguments.

#include "platform/shell/Shortcut.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// A quote inside the target, or a line break ending the arguments, has no form in a written line.
bool Writable(const ce::Shortcut& shortcut) {
    const std::u16string& arguments = shortcut.arguments;
    return shortcut.target.find(u'"') == std::u16string::npos &&
           (arguments.empty() || (arguments.back() != u'\r' && arguments.back() != u'\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto shortcut = ce::ParseShortcut(text);
    if (!shortcut)
        return 0;
    Require(!shortcut->target.empty());
    if (!Writable(*shortcut))
        return 0;
    const auto again = ce::ParseShortcut(ce::ShortcutText(shortcut->target, shortcut->arguments));
    Require(again && again->target == shortcut->target && again->arguments == shortcut->arguments);
    return 0;
}
