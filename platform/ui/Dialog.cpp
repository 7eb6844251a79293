/*
 * Builds a window and its controls from a dialog template and, for DoModal, runs a message loop
 * until EndDialog sets m_ended. CreateFromTemplate serves both the modal path and the child
 * windows of CreateFromTemplateId: it makes the font first, sizes everything by it, creates the
 * controls, and sends WM_INITDIALOG last. OnWndMsg turns the resulting messages into the virtual
 * handlers, whose base versions exchange data and end the dialog. EndDialog just records the
 * result; DoModal destroys the window after the loop returns.
 */
#include "platform/ui/Dialog.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogCommands.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/UserExtras.h"

#include <algorithm>

namespace ce::ui {

namespace {

HFONT CreateDialogFont(const DialogTemplate& dialog) {
    LOGFONT lf{};
    lf.lfHeight = FontHeightForPoints(dialog.font_points > 0 ? dialog.font_points : 8);
    lf.lfWeight = FW_NORMAL;
    const auto face = dialog.font_face.empty() ? std::u16string_view(u"Tahoma") : dialog.font_face;
    // Copies at most one character less than the array holds; the zeroed LOGFONT supplies the
    // terminator, so a longer face name is cut.
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), std::size(lf.lfFaceName) - 1), lf.lfFaceName);
    return CreateFontIndirect(&lf);
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() {
    // The controls only borrow this font through WM_SETFONT, so the dialog object deletes it.
    if (m_font)
        DeleteObject(m_font);
}

std::intptr_t CDialog::DoModal() {
    if (m_running)
        return -1;
    const DialogTemplate* dialog = FindDialogTemplate(HINSTANCE{}, static_cast<WORD>(m_templateId));
    if (!dialog)
        return -1;
    const HWND owner = m_parent ? m_parent->GetSafeHwnd() : HWND{};
    // Reset before the window is made, because OnInitDialog may already call EndDialog; the loop
    // then ends before its first message and that result is returned. It also lets one object be
    // run again.
    m_ended = false;
    m_result = -1;
    // The owner takes no input while its modal dialog runs, from before the dialog's initialisation.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    if (!CreateFromTemplate(*dialog, owner)) {
        // A control that cannot be made leaves the dialog window behind, so it is destroyed here.
        if (m_hWnd)
            ce::DestroyWindow(m_hWnd);
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    m_running = true;
    ce::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ce::SetForegroundWindow(m_hWnd);
    RunModalLoop();
    m_running = false;
    if (ownerWasEnabled) {
        // The owner is enabled before the dialog is hidden: a disabled window cannot be activated,
        // and the activation could pass to another program's window.
        EnableWindow(owner, TRUE);
        ce::SetForegroundWindow(owner);
    }
    if (m_hWnd) {
        ce::ShowWindow(m_hWnd, SW_HIDE);
        ce::DestroyWindow(m_hWnd);
    }
    return m_result;
}

bool CDialog::CreateFromTemplateId(HWND parent, TemplateWindow kind) {
    const DialogTemplate* dialog = FindDialogTemplate(HINSTANCE{}, static_cast<WORD>(m_templateId));
    // An object holds one window at a time, so a second creation is refused while the first
    // exists.
    if (!dialog || m_hWnd)
        return false;
    if (!CreateFromTemplate(*dialog, parent, kind)) {
        if (m_hWnd)
            ce::DestroyWindow(m_hWnd);
        return false;
    }
    return true;
}

bool CDialog::CreateFromTemplate(const DialogTemplate& dialog, HWND owner, TemplateWindow kind) {
    if (m_font)
        DeleteObject(m_font);
    m_font = CreateDialogFont(dialog);
    // Dialog units scale with the font, so the font must exist before this conversion and before
    // the one for each control.
    RECT rect = DialogUnitsToPixels(RECT{dialog.x, dialog.y, dialog.x + dialog.cx, dialog.y + dialog.cy}, m_font);
    // Centres on the screen, not on the owner, and ignores the template's position. On a screen
    // 320 wide, a dialog 200 wide gets left 60 and right 260.
    if (dialog.style & DS_CENTER) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        rect.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        rect.top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    // The dialog shows once it is initialised, whatever its template says.
    const DWORD shape = kind == TemplateWindow::Child ? WS_CHILD : WS_POPUP;
    // The kind given by the caller decides between child and popup, whatever the template says.
    // Only a popup keeps the template's caption bits; a child drops them.
    const DWORD style = (dialog.style & ~WS_VISIBLE & ~WS_CHILD & ~WS_POPUP & ~WS_CAPTION) | shape |
                        (kind == TemplateWindow::Popup ? (dialog.style & WS_CAPTION) : 0);
    if (!CreateEx(dialog.ex_style, kDialogClass, std::u16string(dialog.caption), style, rect, owner, 0))
        return false;
    for (const auto& item : dialog.items) {
        const RECT box = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, m_font);
        const std::u16string className(item.class_name);
        const std::u16string text(item.text);
        const HWND control = CreateWindowEx(item.ex_style, className.c_str(), text.c_str(), item.style | WS_CHILD,
                                            box.left, box.top, box.right - box.left, box.bottom - box.top, m_hWnd,
                                            HMENU{item.id}, HINSTANCE{}, nullptr);
        // Returns with the window and the earlier controls still in place; both callers destroy
        // them when m_hWnd is set.
        if (!control)
            return false;
        ce::SendMessage(control, WM_SETFONT, m_font.value, FALSE);
    }
    ce::SendMessage(m_hWnd, WM_SETFONT, m_font.value, FALSE);
    const HWND first = GetWindow(m_hWnd, GW_CHILD);
    // Sent once every control exists, since OnInitDialog fills them by id. A handler that returns
    // FALSE keeps the focus where it put it.
    if (ce::SendMessage(m_hWnd, WM_INITDIALOG, first.value, 0) && first)
        SetFocus(first);
    // Initialisation may have destroyed the window, so success depends on the handle still being
    // there.
    return static_cast<bool>(m_hWnd);
}

void CDialog::RunModalLoop() {
    // The program ending ends the dialog without a result.
    if (!RunModalMessages(m_hWnd, [this] { return m_ended; }, [this] { return m_hWnd; }) && !m_ended)
        m_result = -1;
}

// Sets the result and the flag only. A window made by CreateFromTemplateId has no modal loop here
// and stays open after this call.
void CDialog::EndDialog(int result) {
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    // The loop may be waiting in GetMessage (when this came in a sent message): wake it.
    if (m_hWnd)
        ce::PostMessage(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed check keeps the dialog open, with the focus on the control at fault.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!m_hWnd)
        return FALSE;
    // A new exchange object for each call means that an earlier failure does not block the next
    // attempt.
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.failed() ? FALSE : TRUE;
}
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Returns true when the message is handled and `result` is its answer; false leaves it to further
// handling. WM_ACTIVATE raises the soft-key bar and still returns false, so the default activation
// work goes on.
bool CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_INITDIALOG:
        result = OnInitDialog();
        return true;
    case WM_SETFONT:
        result = 0;
        return true;
    case WM_GETFONT:
        result = static_cast<LRESULT>(m_font.value);
        return true;
    case WM_COMMAND:
        if (const auto command = OkOrCancel(wParam)) {
            if (*command == IDOK)
                OnOK();
            else
                OnCancel();
            result = 0;
            return true;
        }
        return false;
    case WM_CLOSE:
        OnCancel();
        result = 0;
        return true;
    case WM_ACTIVATE:
        RaiseSoftKeyBar(m_hWnd, wParam);
        return false;
    default:
        (void)lParam;
        return false;
    }
}

} // namespace ce::ui
