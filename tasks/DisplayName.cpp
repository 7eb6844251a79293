#include "tasks/DisplayName.h"

namespace taskwarden {

std::u16string DisplayName(std::u16string_view path) {
    std::u16string_view name = path;
    // A path that is one backslash keeps it: there is nothing after it to show.
    if (const std::size_t slash = path.rfind(u'\\'); slash != std::u16string_view::npos && path != u"\\")
        name = path.substr(slash + 1);
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos)
        name = name.substr(0, dot);
    return std::u16string(name);
}

} // namespace taskwarden
