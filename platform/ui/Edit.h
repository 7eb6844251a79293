#pragma once
// The class library's single-line edit over an "Edit" control of a dialog.

#include "platform/ui/ControlHandle.h"
#include "platform/user/StandardControls.h"

namespace ce::ui {

class CEdit : public CControlHandle {
public:
    using CControlHandle::CControlHandle;

    // At most `chars` characters (0: as many as the control can hold).
    void SetLimitText(UINT chars) const { SendMessage(EM_SETLIMITTEXT, chars); }
    void LimitText(int chars = 0) const { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    // Start and end of the selection; (0, -1) selects all, (-1, ...) none.
    void SetSel(int start, int end, BOOL noScroll = FALSE) const {
        (void)noScroll;
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    }
    void GetSel(int& start, int& end) const {
        DWORD s = 0;
        DWORD e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    void ReplaceSel(const std::u16string& text) const { SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str())); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) const { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly))); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) const { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
};

} // namespace ce::ui
