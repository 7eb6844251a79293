#pragma once
// Swipedeck's one window, hidden and untitled: it owns nothing but the program's life. Destroying it
// shuts the engine down and ends the program.

#include "platform/kernel/Types.h"

#include <memory>

namespace swipedeck {

class Engine;

class HiddenWindow {
public:
    void set_engine(std::shared_ptr<Engine> engine) { m_engine = std::move(engine); }
    ce::LRESULT WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);

private:
    std::shared_ptr<Engine> m_engine;
};

} // namespace swipedeck
