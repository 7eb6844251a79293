#pragma once
// The procedure Swipedeck installs on other programs' windows. It holds the engine, so a window that
// still has it after Swipedeck ends finds the engine alive; its type tells Swipedeck's procedures
// apart from everyone else's.

#include "platform/kernel/Types.h"

#include <memory>

namespace swipedeck {

class Engine;

struct SubclassProcedure {
    enum class Kind { Scroll, MenuBar };

    std::shared_ptr<Engine> engine;
    Kind kind = Kind::Scroll;

    ce::LRESULT operator()(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) const;
};

inline bool IsSubclassProcedure(const ce::WNDPROC& procedure) {
    return procedure && procedure.target<SubclassProcedure>() != nullptr;
}

} // namespace swipedeck
