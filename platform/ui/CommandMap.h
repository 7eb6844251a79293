#pragma once
// Command maps: a class lists the command ids it handles (the ON_COMMAND entries of its map) and the
// member that handles each. WM_COMMAND from a menu, a soft key or an accelerator (notification code 0
// or 1) is routed through them.

#include "platform/kernel/Types.h"

#include <span>

namespace ce::ui {

template <class T> struct CommandEntry {
    UINT id;
    void (T::*handler)();
};

// Calls the handler for the command in a WM_COMMAND's wParam, if `map` has one.
template <class T> bool DispatchCommandMap(std::span<const CommandEntry<T>> map, T& object, WPARAM wParam) {
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (code > 1)
        return false;
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    for (const auto& entry : map) {
        if (entry.id == id) {
            (object.*entry.handler)();
            return true;
        }
    }
    return false;
}

} // namespace ce::ui
