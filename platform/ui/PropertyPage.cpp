#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"
#include "platform/user/Resources.h"
#include "platform/user/UserExtras.h"

namespace ce::ui {

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId, nullptr) {}

std::u16string CPropertyPage::GetTitle() const {
    const DialogTemplate* dialog = FindDialogTemplate(HINSTANCE{}, static_cast<WORD>(template_id()));
    return dialog ? std::u16string(dialog->caption) : std::u16string();
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// The values leave the page's controls as it goes: a failed check keeps it shown.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}
// A page ends nothing itself: the sheet's OK and Cancel end the run.
void CPropertyPage::OnOK() { m_modified = false; }
void CPropertyPage::OnCancel() {}

bool CPropertyPage::CreatePage(CPropertySheet& sheet, RECT rect) {
    m_sheet = &sheet;
    if (!CreateFromTemplateId(sheet.GetSafeHwnd(), TemplateWindow::Child))
        return false;
    ce::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    return true;
}

bool CPropertyPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // OK and Cancel from inside a page (a button, the Enter key) are the sheet's.
    if (message == WM_COMMAND && (wParam >> 16) <= 1 &&
        ((wParam & 0xFFFF) == static_cast<WPARAM>(IDOK) || (wParam & 0xFFFF) == static_cast<WPARAM>(IDCANCEL))) {
        if (m_sheet && m_sheet->GetSafeHwnd())
            ce::PostMessage(m_sheet->GetSafeHwnd(), WM_COMMAND, wParam & 0xFFFF, 0);
        result = 0;
        return true;
    }
    if (message == WM_CLOSE) {
        result = 0;
        return true;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

} // namespace ce::ui
