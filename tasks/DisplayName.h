#pragma once
// The name a path is shown by: its last part without the extension ("\Windows\Start Menu\Notes.lnk"
// is "Notes").

#include <string>
#include <string_view>

namespace taskwarden {

std::u16string DisplayName(std::u16string_view path);

} // namespace taskwarden
