#pragma once
// The class library's tab control: a window of class "SysTabControl32" (platform/user/CommonControls.h)
// made by Create, with the requests its users make as members. The window goes with its parent, or
// with the object.

#include "platform/kernel/Types.h"
#include "platform/ui/Wnd.h"
#include "platform/user/CommonControls.h"

#include <string>
#include <utility>

namespace ce::ui {

class CTabCtrl : public CWnd {
public:
    // Registers the class when no program has, and makes the control as a child of `parent`.
    bool Create(DWORD style, RECT rect, HWND parent, UINT id);

    int GetItemCount() const;
    int GetCurSel() const;
    // Selects without notifying; the previous selection or -1.
    int SetCurSel(int index) const;
    // The new tab's index, or -1.
    int InsertItem(int index, const std::u16string& text, LPARAM data = 0) const;
    BOOL DeleteItem(int index) const;
    BOOL DeleteAllItems() const;
    BOOL GetItemRect(int index, RECT* rect) const;
    std::u16string GetItemText(int index) const;
    // larger: from a display rectangle to the window rectangle that holds it; otherwise the reverse.
    void AdjustRect(BOOL larger, RECT* rect) const;
    // Lets go of the window (gone with its parent, or now the caller's) and answers it.
    HWND Detach() { return std::exchange(m_hWnd, HWND{}); }
};

} // namespace ce::ui
