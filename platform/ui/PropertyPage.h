#pragma once
// The class library's property page: a dialog template shown as a child of a property sheet
// (platform/ui/PropertySheet.h), one tab of the sheet's tab control. The page's tab text is its
// template's caption.
//
// What a page gets, and when:
// - created (its window from the template, WM_SETFONT, WM_INITDIALOG so OnInitDialog) the first time
//   the sheet shows it: at DoModal for the first page (or the one SetActivePage chose before), on a
//   tab tap for the others. A page that is never shown is never created and gets none of the calls
//   below but its destruction.
// - OnSetActive each time it becomes the shown page, right after its creation too.
// - OnKillActive when another tab is tapped or chosen (returning FALSE keeps this page shown), and
//   when the sheet's OK is pressed (FALSE keeps the sheet open). The default takes the controls into
//   the members (UpdateData(TRUE)) and answers whether their checks passed; CDialog's OnInitDialog
//   has put the members into the controls (UpdateData(FALSE)).
// - on OK, after the shown page's OnKillActive: OnApply of every created page, in page order; the
//   default OnApply calls OnOK and answers TRUE. A page that answers FALSE is shown and the sheet
//   stays open.
// - on Cancel (IDCANCEL, or the sheet's WM_CLOSE): OnCancel of every created page, in page order.
// IDOK and IDCANCEL commands that reach the page itself go on to its sheet.

#include "platform/kernel/Types.h"
#include "platform/ui/Dialog.h"

#include <string>

namespace ce::ui {

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId);

    // The caption of the template (the tab's text); empty when the template cannot be found.
    std::u16string GetTitle() const;
    // Marks the page changed; the sheet shows no Apply button, so it is only remembered.
    void SetModified(BOOL changed = TRUE) { m_modified = changed != FALSE; }
    bool modified() const { return m_modified; }
    // Null until the page is added to a sheet.
    CPropertySheet* GetParentSheet() const { return m_sheet; }

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    friend class CPropertySheet;
    // Makes the page's window, hidden, as a child of the sheet at `rect`.
    bool CreatePage(CPropertySheet& sheet, RECT rect);

    CPropertySheet* m_sheet = nullptr;
    bool m_modified = false;
};

} // namespace ce::ui
