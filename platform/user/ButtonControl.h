#pragma once
// The "Button" control of one window: a push button (default or not) or a check box (auto or not).
// A tap clicks it (the pressed look while the stylus is down on it), BM_CLICK does the same, and a
// click tells the parent BN_CLICKED after an auto check box has toggled.

#include "platform/kernel/Types.h"
#include "platform/user/ControlSupport.h"

namespace ce {

class ButtonControl {
public:
    explicit ButtonControl(HWND hwnd);
    ButtonControl(const ButtonControl&) = delete;
    ButtonControl& operator=(const ButtonControl&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class Kind { Push, CheckBox };
    Kind KindOf() const;
    bool IsAuto() const;
    void Click();
    void SetPressed(bool pressed);
    void OnPaint();
    void PaintPush(HDC dc, const RECT& client, bool enabled);
    void PaintCheckBox(HDC dc, const RECT& client, bool enabled);

    HWND m_hwnd;
    controls::ControlFont m_font;
    UINT m_check = 0;     // BST_CHECKED or BST_UNCHECKED
    bool m_pressed = false;
    bool m_tracking = false; // the stylus went down on the button and has not left the screen
};

} // namespace ce
