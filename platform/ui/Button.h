#pragma once
// The class library's push button or check box over a "Button" control of a dialog.

#include "platform/ui/ControlHandle.h"
#include "platform/user/StandardControls.h"

namespace ce::ui {

class CButton : public CControlHandle {
public:
    using CControlHandle::CControlHandle;

    // BST_CHECKED or BST_UNCHECKED.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // The check state with BST_PUSHED while the stylus holds it down, and BST_FOCUS.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL pressed) const { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pressed)); }
    UINT GetButtonStyle() const { return static_cast<UINT>(GetWindowLong(m_hWnd, GWL_STYLE)) & BS_TYPEMASK; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) const {
        SendMessage(BM_SETSTYLE, style, MAKELPARAM(static_cast<WORD>(redraw), 0));
    }
    // As a tap on it: the parent hears BN_CLICKED, an auto check box toggles first.
    void Click() const { SendMessage(BM_CLICK); }
};

} // namespace ce::ui
