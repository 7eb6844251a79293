#pragma once
// The class library's combo box over a "ComboBox" control of a dialog (a drop-down list).

#include "platform/ui/ControlHandle.h"
#include "platform/user/StandardControls.h"

#include <string>

namespace ce::ui {

class CComboBox : public CControlHandle {
public:
    using CControlHandle::CControlHandle;

    // The new entry's index, or CB_ERR.
    int AddString(const std::u16string& text) const {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    int InsertString(int index, const std::u16string& text) const {
        return static_cast<int>(
            SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
    }
    // The number of entries left, or CB_ERR.
    int DeleteString(UINT index) const { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() const { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // The selected index, or CB_ERR when none is.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
    // The entry's text; empty for an index out of range.
    std::u16string GetLBText(int index) const {
        const int length = GetLBTextLen(index);
        if (length < 0)
            return {};
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        const auto copied = SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
        return text;
    }
    void GetLBText(int index, std::u16string& text) const { text = GetLBText(index); }
    // Whole text, ignoring case, searching after `start` (-1: from the first) and wrapping round.
    int FindStringExact(int start, const std::u16string& text) const {
        return static_cast<int>(
            SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text.c_str())));
    }
    void ShowDropDown(BOOL show = TRUE) const { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    void GetDroppedControlRect(RECT* rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    // A value the program keeps with an entry; CB_ERR for an index out of range.
    LPARAM GetItemData(int index) const { return SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)); }
    int SetItemData(int index, LPARAM data) const {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
};

} // namespace ce::ui
