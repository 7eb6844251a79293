#pragma once
// The class library's frame window: a top-level window made from a resource id and a style. It ends
// its thread's message loop when it is destroyed, so closing the main frame ends the program.

#include "platform/ui/Wnd.h"

namespace ce::ui {

class CFrameWnd : public CWnd {
public:
    // Creates the frame: the resource id names its window class ("TravonaFrame" followed by the id),
    // and the frame covers the screen.
    bool LoadFrame(UINT resourceId, DWORD style, HWND parent = HWND{});

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void PostNcDestroy() override;
};

} // namespace ce::ui
