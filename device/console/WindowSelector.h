#pragma once
// How console commands name a window: a handle ("0x0001002A"), "class:NAME" (the class name, without
// regard to case, as the platform compares class names) or "title:TEXT" (the exact title). A class or
// title names the first match in `windows` order: the top-level windows in z-order, each followed by
// its descendants, so children can be named as well as top-level windows.

#include "platform/kernel/Types.h"

#include <string>
#include <string_view>
#include <variant>

namespace travona {

// The window, or the sentence that says why there is none.
using WindowSelection = std::variant<ce::HWND, std::string>;

// Called on a thread of the device (console commands run in the console's host scope).
WindowSelection SelectWindow(std::string_view selector);

} // namespace travona
