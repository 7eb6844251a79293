#pragma once
// The class library's dialog: a window made from a dialog template of the program's resources, run
// modally by DoModal. The framework sends WM_SETFONT with the template's font, then WM_INITDIALOG,
// which calls OnInitDialog; it shows the dialog in front, disables the owner while it runs, and ends
// the modal loop when EndDialog is called, returning its result. IDOK and IDCANCEL reach OnOK and
// OnCancel (WM_CLOSE counts as IDCANCEL); a derived class routes its other commands through its own
// command map (platform/ui/CommandMap.h) from OnWndMsg and chains to CDialog::OnWndMsg.
//
// Data exchange (platform/ui/DataExchange.h): CDialog::OnInitDialog calls UpdateData(FALSE), so a
// derived OnInitDialog that calls its base first finds its members shown; CDialog::OnOK calls
// UpdateData(TRUE) and ends the dialog only when that succeeds.
//
// The dialog's window class is "Dialog", as the platform's dialogs have: what the dialog does not
// handle goes on to the dialog manager's DefDlgProc (platform/user/DialogManager.h), which paints its
// background and gives its controls the dialog colour. Its modal loop hands every message to
// IsDialogMessage, so Tab, Enter and Escape work as on the phone.

#include "platform/kernel/Types.h"
#include "platform/ui/Wnd.h"
#include "platform/user/Resources.h"

#include <cstdint>

namespace ce::ui {

class CDataExchange;

inline constexpr const char16_t* kDialogClass = u"Dialog";

class CDialog : public CWnd {
public:
    // `parent` owns the dialog while it runs; without one the dialog has no owner.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog; the value given to EndDialog, or -1 when the template cannot be found or the
    // window cannot be made.
    virtual std::intptr_t DoModal();
    // Ends the modal loop once the current message is handled. Safe to call more than once; the first
    // result counts.
    void EndDialog(int result);

    UINT template_id() const { return m_templateId; }
    HFONT font() const { return m_font; }
    bool running() const { return m_running; }

    // Runs DoDataExchange: TRUE takes the controls into the members and checks them (FALSE when a
    // check failed), FALSE puts the members into the controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
    // Return TRUE to have the framework put the focus on the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The DDX_ and DDV_ calls of the dialog's members; the base has none.
    virtual void DoDataExchange(CDataExchange* dx);

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Makes the window from the template without running it (a property page): a hidden child of
    // `parent`, initialised as DoModal initialises its dialog. False when the template is missing.
    enum class TemplateWindow { Popup, Child };
    bool CreateFromTemplateId(HWND parent, TemplateWindow kind);

private:
    bool CreateFromTemplate(const DialogTemplate& dialog, HWND owner, TemplateWindow kind = TemplateWindow::Popup);
    void RunModalLoop();

    UINT m_templateId;
    CWnd* m_parent;
    HFONT m_font;
    bool m_running = false;
    bool m_ended = false;
    int m_result = -1;
};

} // namespace ce::ui
