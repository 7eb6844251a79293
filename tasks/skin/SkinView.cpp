/*
 * Creates a child window and paints it through an offscreen buffer: background first, then
 * DrawContent, then one copy to the target. WM_PAINT and PaintNow both go through Paint, so they
 * draw the view the same way.
 */
#include "tasks/skin/SkinView.h"

#include "tasks/skin/OffscreenBuffer.h"

namespace taskwarden {

bool CSkinView::Create(const char16_t* name, ce::HWND owner, ce::UINT id, Shown shown) {
    m_owner = owner;
    const ce::DWORD style = ce::WS_CHILD | (shown == Shown::Yes ? ce::WS_VISIBLE : 0);
    return CreateEx(0, name, name, style, ce::RECT{}, owner, id);
}

bool CSkinView::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    // Reports the background as erased, since Paint fills it in the buffer; erasing on screen
    // first would flicker.
    case ce::WM_ERASEBKGND:
        result = 1;
        return true;
    case ce::WM_PAINT: {
        ce::PAINTSTRUCT paint;
        const ce::HDC dc = ce::BeginPaint(m_hWnd, &paint);
        Paint(dc);
        ce::EndPaint(m_hWnd, &paint);
        result = 0;
        return true;
    }
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// Does not validate the window, so a pending WM_PAINT still comes afterwards.
void CSkinView::PaintNow() {
    const ce::HDC dc = ce::GetDC(m_hWnd);
    Paint(dc);
    ce::ReleaseDC(m_hWnd, dc);
}

void CSkinView::Paint(ce::HDC target) {
    ce::RECT client;
    GetClientRect(&client);
    const OffscreenBuffer buffer(target, client.right, client.bottom);
    const ce::HBRUSH brush = ce::CreateSolidBrush(m_background);
    ce::FillRect(buffer.dc(), &client, brush);
    ce::DeleteObject(brush);
    if (!m_failed)
        DrawContent(buffer.dc(), client);
    buffer.CopyTo(target);
}

} // namespace taskwarden
