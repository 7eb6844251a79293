#include "tasks/ItemTypeDialog.h"

#include "tasks/DisplayName.h"
#include "tasks/FolderListing.h"
#include "tasks/SkinMessageBox.h"
#include "tasks/TaskwardenIds.h"

#include "platform/registry/RegistryApi.h"
#include "platform/user/CommonControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/StandardControls.h"

#include "support/RegistryKey.h"

#include <array>

namespace taskwarden {

namespace {

constexpr int kTitleIcon = 13;
constexpr int kImageUnits = 18;
constexpr std::array<std::u16string_view, 3> kTypeNames = {u"Programs", u"Settings", u"Files"};
// The first fill of Files shows every file; a change to Files later shows programs only.
constexpr std::u16string_view kProgramFiles = u".exe";
constexpr const char16_t* kNoFileText = u"You must select a file!";
constexpr const char16_t* kNoticeCaption = u"Travona";

// The last type, from a key that is only opened: choosing nothing must not leave a key behind.
ItemType StoredType() {
    ce::HKEY key;
    if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, kTaskwardenKey, 0, ce::KEY_READ, &key) != ce::ERROR_SUCCESS)
        return ItemType::Programs;
    ce::DWORD value = 0, type = 0, size = sizeof value;
    const bool read = ce::RegQueryValueEx(key, kTypeAddItemValue, nullptr, &type, reinterpret_cast<ce::BYTE*>(&value),
                                          &size) == ce::ERROR_SUCCESS &&
                      type == ce::REG_DWORD && size == sizeof value;
    ce::RegCloseKey(key);
    if (!read || value > static_cast<ce::DWORD>(ItemType::Files))
        return ItemType::Programs;
    return static_cast<ItemType>(value);
}

void MoveTo(ce::HWND window, const ce::RECT& r) {
    ce::MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, ce::TRUE);
}

} // namespace

CItemTypeDialog::CItemTypeDialog(const TaskSkin& skin, ce::ui::CWnd* parent, ce::HWND notify)
    : CSkinDialog(skin, IDD_ITEM_TYPE, parent), m_list(skin), m_notify(notify) {
    // Its template holds common controls, whose classes exist only once asked for.
    ce::InitCommonControls();
    set_title_icon(kTitleIcon);
}

CItemTypeDialog::~CItemTypeDialog() = default;

std::optional<ChooserResult> CItemTypeDialog::TakeResult(ce::WPARAM wParam, ce::LPARAM lParam) const {
    if (!m_sending || lParam != 1 || wParam != reinterpret_cast<ce::WPARAM>(m_sending))
        return std::nullopt;
    return *m_sending;
}

ce::BOOL CItemTypeDialog::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_list.Subclass(IDC_ITEM_LIST, this);
    m_tree.SubclassDlgItem(IDC_FOLDER_TREE, this);
    m_combo.Attach(GetDlgItem(IDC_TYPE_COMBO));
    MoveControls();
    Place();
    CreateSoftKeyBar();
    RelabelSoftKey(IDM_CHOOSER_DONE, u"Done");
    RelabelSoftKey(IDM_CHOOSER_CANCEL, u"Cancel");
    for (std::u16string_view name : kTypeNames)
        m_combo.AddString(std::u16string(name));
    m_type = StoredType();
    m_combo.SetCurSel(static_cast<int>(m_type));
    m_tree.ShowWindow(ce::SW_HIDE);
    if (m_images.Create(skin().S(kImageUnits), skin().S(kImageUnits), ce::ILC_MASK, 0, 0)) {
        m_list.SetImageList(&m_images, ce::LVSIL_SMALL);
        // The list destroys its own image lists when it goes.
        m_images.Detach();
    }
    SetTimer(TIMER_CHOOSER_FILL, TIMER_CHOOSER_FILL_MS);
    return ce::FALSE;
}

void CItemTypeDialog::MoveControls() {
    m_layout = ComputeChooserLayout(skin().Screen().layout, skin().scale());
    MoveTo(GetDlgItem(IDC_TYPE_LABEL), m_layout.label);
    MoveTo(m_combo, m_layout.combo);
    MoveTo(m_list, m_layout.content);
    MoveTo(m_tree, m_layout.content);
}

void CItemTypeDialog::OnRelayout() {
    MoveControls();
    Place();
    m_list.FitColumn();
    Invalidate(ce::FALSE);
}

void CItemTypeDialog::Fill(ItemType type, std::u16string_view filesFilter) {
    if (type == ItemType::Files) {
        m_tree.ShowWindow(ce::SW_SHOW);
        m_list.ShowWindow(ce::SW_HIDE);
        m_tree.Teardown();
        m_tree.Setup(std::u16string(filesFilter), FoldersOnly::No);
        ce::SetFocus(m_tree);
        return;
    }
    m_tree.ShowWindow(ce::SW_HIDE);
    m_list.ShowWindow(ce::SW_SHOW);
    if (type == ItemType::Programs)
        m_list.LoadPrograms();
    else
        m_list.LoadApplets();
    m_list.SelectFirstRow();
    m_list.FitColumn();
    // The list shows its selection only while it has the focus, and the selection is what Done takes.
    ce::SetFocus(m_list);
}

void CItemTypeDialog::OnTypeChanged() {
    const int selected = m_combo.GetCurSel();
    if (selected < 0 || selected > static_cast<int>(ItemType::Files))
        return;
    m_type = static_cast<ItemType>(selected);
    Fill(m_type, kProgramFiles);
}

void CItemTypeDialog::OnDone() {
    support::RegistryKey(kTaskwardenKey).WriteDword(kTypeAddItemValue, static_cast<ce::DWORD>(m_type));
    ChooserResult result;
    if (m_type == ItemType::Files) {
        result.target = m_tree.SelectedPath();
        if (result.target.empty()) {
            SkinMessageBox(kNoFileText, kNoticeCaption, ce::MB_ICONINFORMATION, this);
            return;
        }
        result.displayName = DisplayName(result.target);
        result.typeCode = kChosenProgram;
    } else {
        const int row = m_list.ChosenRow();
        const LauncherRecord* record = m_list.Record(row);
        if (!record)
            return;
        result.displayName = m_list.GetItemText(row, 0);
        result.target = record->target;
        // The record's own kind, not the combo box's: Settings on a phone without applets still
        // shows the shortcuts listed before, and a shortcut handed over as an applet would name none.
        result.typeCode = record->typeCode;
    }
    // The result is this function's own: it exists for the send and not a moment longer.
    m_sending = &result;
    if (m_notify)
        ce::SendMessage(m_notify, MSG_ITEM_CHOSEN, reinterpret_cast<ce::WPARAM>(&result), 1);
    m_sending = nullptr;
    EndDialog(ce::IDOK);
}

bool CItemTypeDialog::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case ce::WM_TIMER:
        if (wParam == TIMER_CHOOSER_FILL) {
            KillTimer(TIMER_CHOOSER_FILL);
            Fill(m_type, kAllFiles);
            result = 0;
            return true;
        }
        break;
    case ce::WM_COMMAND: {
        const auto id = static_cast<ce::UINT>(wParam & 0xFFFF);
        const auto code = static_cast<ce::WORD>((wParam >> 16) & 0xFFFF);
        if (id == IDC_TYPE_COMBO) {
            if (code == ce::CBN_SELCHANGE)
                OnTypeChanged();
            result = 0;
            return true;
        }
        if (id == IDM_CHOOSER_DONE) {
            OnDone();
            result = 0;
            return true;
        }
        if (id == IDM_CHOOSER_CANCEL) {
            EndDialog(ce::IDCANCEL);
            result = 0;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
}

} // namespace taskwarden
