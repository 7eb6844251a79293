#pragma once
// Starts a program that lives next to Swipedeck's own executable. What becomes of it is not reported:
// a stroke has nobody to tell.

#include <string>

namespace swipedeck {

void LaunchSibling(const std::u16string& programFolder, const char16_t* exeName);

} // namespace swipedeck
