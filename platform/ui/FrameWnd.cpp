/*
 * Creates a screen-sized frame whose window class name ends in the decimal resource id, leaves its
 * messages unhandled, and posts a quit message from PostNcDestroy.
 */
#include "platform/ui/FrameWnd.h"

namespace ce::ui {

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, HWND parent) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const std::string id = std::to_string(resourceId);
    return CreateEx(0, u"TravonaFrame" + std::u16string(id.begin(), id.end()), u"", style, screen, parent, 0);
}

bool CFrameWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void CFrameWnd::PostNcDestroy() { PostQuitMessage(0); }

} // namespace ce::ui
