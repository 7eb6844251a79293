#pragma once
// A window's DC for drawing outside a paint (a drag step, a first frame), released when it goes.

#include "platform/user/User.h"

namespace support {

class WindowDC {
public:
    explicit WindowDC(ce::HWND window) : m_window(window), m_dc(ce::GetDC(window)) {}
    ~WindowDC() {
        if (m_dc)
            ce::ReleaseDC(m_window, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    // Null when the window has no DC to give (it is gone).
    ce::HDC get() const { return m_dc; }

private:
    ce::HWND m_window;
    ce::HDC m_dc;
};

} // namespace support
