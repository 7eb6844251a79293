#pragma once
// Subclasses one window and everything below it: menu bars in every process, scrollable controls in
// the processes the filter lets through. A parent is handled before its children, depth first.

#include "platform/kernel/Types.h"

#include <memory>

namespace swipedeck {

class Engine;

// False once the window table is full: nothing more can be subclassed in this pass.
bool SubclassWindowTree(const std::shared_ptr<Engine>& engine, ce::HWND hwnd);

} // namespace swipedeck
