/*
 * Keeps one window handle under a mutex: Begin stores it, Window copies it out, End clears it.
 */
#include "platform/user/StylusPress.h"

namespace ce {

void StylusPress::Begin(HWND window) {
    std::lock_guard guard(m_lock);
    m_window = window;
}

HWND StylusPress::Window() const {
    std::lock_guard guard(m_lock);
    return m_window;
}

void StylusPress::End() {
    std::lock_guard guard(m_lock);
    m_window = HWND{};
}

} // namespace ce
