#pragma once
// The window classes Swipedeck subclasses, and the few it tells apart inside its procedures.

#include <string_view>

namespace swipedeck {

// Compared without regard to case.
bool IsMenuBarClass(std::u16string_view className);
bool IsScrollClass(std::u16string_view className);
bool IsListViewClass(std::u16string_view className);
// Compared exactly: only these two scroll sideways while the finger moves.
bool IsHtmlViewClass(std::u16string_view className);

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

} // namespace swipedeck
