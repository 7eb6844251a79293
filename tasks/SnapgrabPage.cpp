/*
 * Moves the capture settings between the registry and the page's controls. Opening the page loads
 * the settings over their defaults, puts the two texts straight into the edits and the two
 * switches through data exchange, then places the controls by the skin's layout. Saving goes the
 * other way and rereads the controls, so the two members only carry the check box states. A folder
 * chosen in the browser lands in the edit and reaches the registry when the page is saved.
 */
#include "tasks/SnapgrabPage.h"

#include "tasks/FolderDialog.h"
#include "tasks/HardButtonDialog.h"
#include "tasks/SettingsLayout.h"
#include "tasks/TaskwardenIds.h"

#include "platform/ui/DataExchange.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include "shared/ScreenCaptureContract.h"

namespace taskwarden {

namespace {

// Lists folders only: no file's extension is in it, so the browser shows none.
constexpr const char16_t* kFolderOnlyFilter = u"*.Folderonly";

} // namespace

CSnapgrabPage::CSnapgrabPage(const TaskSkin& skin) : CBasePropertyPage(skin, IDD_SNAPGRAB_PAGE) {}

CSnapgrabPage::~CSnapgrabPage() = default;

ce::BOOL CSnapgrabPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    SendSkinFont();
    // This limit binds what the user types, not text set by SetWindowText, such as a browsed
    // folder; the cut in EditText covers that.
    for (int id : {IDC_SAVE_FOLDER, IDC_NAME_PREFIX})
        ce::SendMessage(GetDlgItem(id), ce::EM_LIMITTEXT, SnapgrabSettings::kMaxTextChars, 0);
    SnapgrabSettings settings;
    LoadSnapgrabSettings(settings);
    ce::SetWindowText(GetDlgItem(IDC_SAVE_FOLDER), settings.saveFolder.c_str());
    ce::SetWindowText(GetDlgItem(IDC_NAME_PREFIX), settings.namePrefix.c_str());
    m_promptBeforeBeginning = static_cast<int>(settings.promptBeforeBeginning);
    m_promptWhenDone = static_cast<int>(settings.promptWhenDone);
    // FALSE carries the members to the check boxes, so both must be set before this call.
    UpdateData(ce::FALSE);
    Layout();
    return ce::FALSE;
}

void CSnapgrabPage::DoDataExchange(ce::ui::CDataExchange* exchange) {
    CBasePropertyPage::DoDataExchange(exchange);
    ce::ui::DDX_Check(exchange, IDC_PROMPT_BEFORE, m_promptBeforeBeginning);
    ce::ui::DDX_Check(exchange, IDC_PROMPT_DONE, m_promptWhenDone);
}

void CSnapgrabPage::Layout() {
    const SnapgrabPageRects r = SnapgrabPageRectsOf(skin().Screen().layout, skin().scale());
    PlaceControl(IDC_SAVE_TO_LABEL, r.saveToLabel);
    PlaceControl(IDC_PREFIX_LABEL, r.prefixLabel);
    PlaceControl(IDC_SAVE_FOLDER, r.saveFolder);
    PlaceControl(IDC_BROWSE, r.browse);
    PlaceControl(IDC_NAME_PREFIX, r.prefix);
    PlaceControl(IDC_PROMPT_BEFORE, r.promptBefore);
    PlaceControl(IDC_PROMPT_DONE, r.promptDone);
    PlaceControl(IDC_ASSIGN_BUTTON, r.assign);
}

void CSnapgrabPage::Relayout() {
    // Without a window there are no controls to place; OnInitDialog does the layout once there is
    // one.
    if (!m_hWnd)
        return;
    Layout();
    Invalidate(ce::FALSE);
}

std::u16string CSnapgrabPage::EditText(int id) const {
    const ce::HWND edit = ce::GetDlgItem(m_hWnd, id);
    // One character more than the text makes room for the terminating zero, and the resize to the
    // copied length drops it again: five characters take a buffer of 6 and give a string of 5.
    std::u16string text(static_cast<std::size_t>(ce::GetWindowTextLength(edit)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(ce::GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    return CutSnapgrabText(std::move(text));
}

bool CSnapgrabPage::Save() {
    // A page without a window has no controls to read, and going on would store empty texts over
    // the saved ones.
    if (!m_hWnd)
        return false;
    UpdateData(ce::TRUE);
    SnapgrabSettings settings;
    settings.promptBeforeBeginning = static_cast<ce::DWORD>(m_promptBeforeBeginning);
    settings.promptWhenDone = static_cast<ce::DWORD>(m_promptWhenDone);
    settings.saveFolder = EditText(IDC_SAVE_FOLDER);
    settings.namePrefix = EditText(IDC_NAME_PREFIX);
    return SaveSnapgrabSettings(settings);
}

void CSnapgrabPage::OnOK() {
    // The result is dropped: the page goes on to the base class's OK even when the registry
    // refuses a value.
    Save();
    CBasePropertyPage::OnOK();
}

void CSnapgrabPage::OnBrowse() {
    CFolderDialog browser(skin(), this);
    browser.set_filter(kFolderOnlyFilter);
    if (browser.DoModal() == kFolderChosen)
        ce::SetWindowText(GetDlgItem(IDC_SAVE_FOLDER), browser.chosen_path().c_str());
}

void CSnapgrabPage::OnAssignButton() {
    CHardButtonDialog dialog(skin(), this, ScreenCaptureButton(skin().program_folder()));
    dialog.DoModal();
}

bool CSnapgrabPage::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    if (message == ce::WM_COMMAND) {
        // The low word of wParam is the control's id; the notification code in the high word is
        // not looked at.
        switch (wParam & 0xFFFF) {
        case IDC_BROWSE:
            OnBrowse();
            result = 0;
            return true;
        case IDC_ASSIGN_BUTTON:
            OnAssignButton();
            result = 0;
            return true;
        default:
            break;
        }
    }
    return CBasePropertyPage::OnWndMsg(message, wParam, lParam, result);
}

} // namespace taskwarden
