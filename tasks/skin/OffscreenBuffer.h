#pragma once
// A memory DC with a bitmap compatible with a window's DC, for painting without flicker: draw into it,
// then copy it to the screen. When no bitmap can be made the caller draws straight to the target.

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <functional>

namespace taskwarden {

class OffscreenBuffer {
public:
    OffscreenBuffer(ce::HDC target, int width, int height);
    ~OffscreenBuffer();
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

    bool valid() const { return static_cast<bool>(m_bitmap); }
    // The buffer's DC, or the target when the buffer could not be made.
    ce::HDC dc() const { return valid() ? m_dc : m_target; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Copies the whole buffer to the target at (x, y).
    void CopyTo(ce::HDC target, int x = 0, int y = 0) const;

private:
    ce::HDC m_target;
    int m_width;
    int m_height;
    ce::HDC m_dc;
    ce::HBITMAP m_bitmap;
    ce::HGDIOBJ m_previous;
};

// Answers a window's WM_PAINT: `draw` paints the whole client area, already filled white, into a
// buffer that then goes to the window in one copy.
void PaintBufferedOnWhite(ce::HWND window, const std::function<void(ce::HDC dc, const ce::RECT& client)>& draw);

} // namespace taskwarden
