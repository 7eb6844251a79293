/*
 * Sets up a bitmap in a memory DC for one paint and releases both at the end of the scope. If
 * either cannot be made, dc() yields the target itself and CopyTo has nothing left to do, so
 * callers draw the same way in both cases.
 */
#include "tasks/skin/OffscreenBuffer.h"

namespace taskwarden {

OffscreenBuffer::OffscreenBuffer(ce::HDC target, int width, int height)
    : m_target(target), m_width(width), m_height(height) {
    if (width <= 0 || height <= 0)
        return;
    m_dc = ce::CreateCompatibleDC(target);
    if (!m_dc)
        return;
    m_bitmap = ce::CreateCompatibleBitmap(target, width, height);
    if (!m_bitmap) {
        // Undone here because the destructor goes by m_bitmap alone and would leave this DC
        // behind.
        ce::DeleteDC(m_dc);
        m_dc = {};
        return;
    }
    m_previous = ce::SelectObject(m_dc, m_bitmap);
}

OffscreenBuffer::~OffscreenBuffer() {
    if (m_bitmap) {
        // A bitmap still selected into a DC cannot be deleted.
        ce::SelectObject(m_dc, m_previous);
        ce::DeleteObject(m_bitmap);
        ce::DeleteDC(m_dc);
    }
}

void OffscreenBuffer::CopyTo(ce::HDC target, int x, int y) const {
    if (valid())
        ce::BitBlt(target, x, y, m_width, m_height, m_dc, 0, 0, ce::SRCCOPY);
}

void PaintBufferedOnWhite(ce::HWND window, const std::function<void(ce::HDC dc, const ce::RECT& client)>& draw) {
    ce::PAINTSTRUCT paint;
    const ce::HDC target = ce::BeginPaint(window, &paint);
    ce::RECT client;
    ce::GetClientRect(window, &client);
    {
        // A client rectangle starts at 0,0, so right and bottom are its width and height. The
        // inner block ends the buffer before EndPaint releases the target DC.
        const OffscreenBuffer buffer(target, client.right, client.bottom);
        ce::FillRect(buffer.dc(), &client, static_cast<ce::HBRUSH>(ce::GetStockObject(ce::WHITE_BRUSH)));
        draw(buffer.dc(), client);
        buffer.CopyTo(target);
    }
    ce::EndPaint(window, &paint);
}

} // namespace taskwarden
