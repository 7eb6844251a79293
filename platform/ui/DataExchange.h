#pragma once
// The class library's dialog data exchange: a dialog's DoDataExchange names, control by control, the
// member each control shows. UpdateData(FALSE) puts the members into the controls; UpdateData(TRUE)
// takes the controls' values into the members and checks them, and a failed check (DDV_) stops the
// exchange there, puts the focus on the control at fault and makes UpdateData return FALSE, so the
// dialog stays open with the user's input as it was.

#include "platform/kernel/Types.h"

#include <string>

namespace ce::ui {

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    // The control of the dialog with that id, remembered as the one a following check is about.
    HWND PrepareCtrl(int id);
    // The same for an edit control: a failed check selects its text.
    HWND PrepareEditCtrl(int id);
    // A check failed: the user is told why in the platform's message box (a beep when there is no
    // sentence), then the last prepared control gets the focus, and every exchange after this one
    // does nothing.
    void Fail(const std::u16string& why = {});
    bool failed() const { return m_failed; }
    HWND last_control() const { return m_lastControl; }

    BOOL m_bSaveAndValidate; // TRUE: controls to members, with checks
    CWnd* m_pDlgWnd;

private:
    HWND m_lastControl;
    bool m_lastIsEdit = false;
    bool m_failed = false;
};

// The control's text and a string member.
void DDX_Text(CDataExchange* dx, int id, std::u16string& value);
// The control's text and a number member; text that is no number fails the exchange with
// "Please enter an integer.".
void DDX_Text(CDataExchange* dx, int id, int& value);
// A check box and a member that holds BST_CHECKED (1) or BST_UNCHECKED (0).
void DDX_Check(CDataExchange* dx, int id, int& value);
// After the DDX_Text of an edit: on loading it limits the edit to `maxChars`; on saving a longer
// value fails the exchange with "Please enter no more than N characters.".
void DDV_MaxChars(CDataExchange* dx, const std::u16string& value, int maxChars);

} // namespace ce::ui
