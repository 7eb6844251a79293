/*
 * Keeps a memory DC and its bitmap as a pair: both exist or neither does.
 */
#include "lock/BackBuffer.h"

#include "platform/gdi/Gdi.h"

namespace lockveil {

bool BackBuffer::Create(ce::HDC compatible, int width, int height) {
    // An existing buffer stays even when the size differs, so a new size needs Delete first.
    if (m_dc)
        return false;
    m_dc = ce::CreateCompatibleDC(compatible);
    m_bitmap = ce::CreateCompatibleBitmap(compatible, width, height);
    if (!m_dc || !m_bitmap) {
        Delete();
        return false;
    }
    return true;
}

void BackBuffer::Select() {
    if (!m_dc || m_selected)
        return;
    m_previous = ce::SelectObject(m_dc, m_bitmap);
    m_selected = true;
}

void BackBuffer::Deselect() {
    if (!m_selected)
        return;
    ce::SelectObject(m_dc, m_previous);
    m_selected = false;
}

void BackBuffer::Delete() {
    // GDI does not delete a bitmap that a DC still holds.
    Deselect();
    if (m_bitmap)
        ce::DeleteObject(m_bitmap);
    if (m_dc)
        ce::DeleteDC(m_dc);
    // Empty handles let Create run again and a repeated Delete do nothing.
    m_bitmap = ce::HBITMAP{};
    m_dc = ce::HDC{};
}

} // namespace lockveil
