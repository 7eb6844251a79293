#pragma once
// The "Static" control of one window: its text, left, centred or right, wrapped at words, in the
// colours its parent gives with WM_CTLCOLORSTATIC. Without SS_NOTIFY it is not there for taps: they go
// to the sibling or parent beneath it. With SS_NOTIFY it takes them and a tap tells the parent
// STN_CLICKED.

#include "platform/kernel/Types.h"
#include "platform/user/ControlSupport.h"

namespace ce {

class StaticControl {
public:
    explicit StaticControl(HWND hwnd);
    StaticControl(const StaticControl&) = delete;
    StaticControl& operator=(const StaticControl&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnPaint();

    HWND m_hwnd;
    controls::ControlFont m_font;
};

} // namespace ce
