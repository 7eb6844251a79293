#include "tasks/GeneralPage.h"

#include "tasks/ItemIcons.h"
#include "tasks/ItemTypeDialog.h"
#include "tasks/SettingsLayout.h"
#include "tasks/SkinMessageBox.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/WaitCursor.h"

#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr int kIconUnits = 16;
constexpr const char16_t* kRemoveQuestion = u"Do you want to remove this Item?";
constexpr const char16_t* kQuestionCaption = u"Travona";
// MB_YESNO with the question icon.
constexpr ce::UINT kRemoveQuestionStyle = 36;
constexpr int kAnswerYes = 6;

} // namespace

CGeneralPage::CGeneralPage(const TaskSkin& skin, ce::HWND mainWindow)
    : CBasePropertyPage(skin, IDD_GENERAL_PAGE), m_mainWindow(mainWindow) {}

CGeneralPage::~CGeneralPage() = default;

ce::HWND CGeneralPage::List() const { return ce::GetDlgItem(m_hWnd, IDC_HOME_LIST); }

ce::BOOL CGeneralPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    SendSkinFont();
    const WaitCursor wait;
    const ce::HWND list = ce::GetDlgItem(m_hWnd, IDC_HOME_LIST);
    ce::SendMessage(list, ce::LVM_SETEXTENDEDLISTVIEWSTYLE, ce::LVS_EX_FULLROWSELECT, ce::LVS_EX_FULLROWSELECT);
    ce::LVCOLUMN column;
    column.mask = ce::LVCF_TEXT | ce::LVCF_WIDTH;
    char16_t title[] = u"Column";
    column.pszText = title;
    ce::SendMessage(list, ce::LVM_INSERTCOLUMN, 0, reinterpret_cast<ce::LPARAM>(&column));
    // A file that cannot be read leaves the list empty: the Home view, not this page, writes the
    // defaults.
    m_editor = HomeListEditor(ReadHomeList(skin().program_folder()).value_or(HomeList{}));
    for (std::size_t row = 0; row < m_editor.size(); ++row)
        InsertRow(row, m_editor.entries()[row]);
    m_state = State::Loaded;
    ShowSelection();
    FitColumn();
    Layout();
    return ce::FALSE;
}

void CGeneralPage::Layout() {
    const GeneralPageRects r = GeneralPageRectsOf(skin().Screen().layout, skin().scale());
    PlaceControl(IDC_HOME_LABEL, r.label);
    PlaceControl(IDC_HOME_LIST, r.list);
    PlaceControl(IDC_ADD, r.add);
    PlaceControl(IDC_DELETE, r.remove);
    PlaceControl(IDC_MOVE_UP, r.moveUp);
    PlaceControl(IDC_MOVE_DOWN, r.moveDown);
    FitColumn();
}

void CGeneralPage::Relayout() {
    if (!m_hWnd)
        return;
    Layout();
    Invalidate(ce::FALSE);
}

void CGeneralPage::FitColumn() const {
    ce::RECT client{};
    ce::GetClientRect(List(), &client);
    ce::SendMessage(List(), ce::LVM_SETCOLUMNWIDTH, 0, client.right - client.left);
}

IconImage CGeneralPage::IconFor(const HomeEntry& entry) const {
    const int size = skin().S(kIconUnits);
    const ce::HDC screen = ce::GetDC(m_hWnd);
    IconImage icon;
    switch (static_cast<HomeType>(entry.typeCode.value_or(0))) {
    case HomeType::Program:
        icon = IconImage(ResolveItemIcon(entry.target, ShellIcon::Small), size, size, screen);
        break;
    case HomeType::Applet:
        icon = AppletIcon(entry.target, List(), size, screen);
        break;
    case HomeType::Contacts:
        icon = IconImage(ResolveItemIcon(u"Contact", ShellIcon::Small), size, size, screen);
        break;
    case HomeType::Calendar:
        icon = IconImage(ResolveItemIcon(u"Calendar", ShellIcon::Small), size, size, screen);
        break;
    case HomeType::Tasks:
        icon = IconImage(ResolveItemIcon(u"Tasks", ShellIcon::Small), size, size, screen);
        break;
    }
    ce::ReleaseDC(m_hWnd, screen);
    return icon;
}

void CGeneralPage::InsertRow(std::size_t row, const HomeEntry& entry) {
    std::u16string text = entry.name;
    ce::LVITEM item;
    item.mask = ce::LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.pszText = text.data();
    ce::SendMessage(List(), ce::LVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&item));
    m_icons.insert(m_icons.begin() + static_cast<std::ptrdiff_t>(row), IconFor(entry));
}

void CGeneralPage::SetRowText(std::size_t row) const {
    std::u16string text = m_editor.entries()[row].name;
    ce::LVITEM item;
    item.iSubItem = 0;
    item.pszText = text.data();
    ce::SendMessage(List(), ce::LVM_SETITEMTEXT, row, reinterpret_cast<ce::LPARAM>(&item));
}

void CGeneralPage::ShowSelection() {
    const ce::HWND list = List();
    if (const auto row = m_editor.selected()) {
        m_selecting = true;
        ce::LVITEM state;
        state.stateMask = ce::LVIS_SELECTED | ce::LVIS_FOCUSED;
        state.state = ce::LVIS_SELECTED | ce::LVIS_FOCUSED;
        ce::SendMessage(list, ce::LVM_SETITEMSTATE, *row, reinterpret_cast<ce::LPARAM>(&state));
        ce::SendMessage(list, ce::LVM_ENSUREVISIBLE, *row, ce::FALSE);
        m_selecting = false;
    }
    ce::EnableWindow(ce::GetDlgItem(m_hWnd, IDC_DELETE), m_editor.can_delete());
    ce::EnableWindow(ce::GetDlgItem(m_hWnd, IDC_MOVE_UP), m_editor.can_move_up());
    ce::EnableWindow(ce::GetDlgItem(m_hWnd, IDC_MOVE_DOWN), m_editor.can_move_down());
}

void CGeneralPage::OnAdd() {
    CItemTypeDialog chooser(skin(), this);
    chooser.DoModal();
}

void CGeneralPage::OnItemChosen(const HomeEntry& entry) {
    if (m_state != State::Loaded)
        return;
    m_editor.Append(entry);
    InsertRow(m_editor.size() - 1, entry);
    ShowSelection();
}

void CGeneralPage::OnDelete() {
    const auto row = m_editor.selected();
    if (!row || m_state != State::Loaded)
        return;
    if (SkinMessageBox(kRemoveQuestion, kQuestionCaption, kRemoveQuestionStyle) != kAnswerYes)
        return;
    m_editor.RemoveSelected();
    ce::SendMessage(List(), ce::LVM_DELETEITEM, *row, 0);
    m_icons.erase(m_icons.begin() + static_cast<std::ptrdiff_t>(*row));
    ShowSelection();
}

void CGeneralPage::OnMoveUp() {
    const auto row = m_editor.selected();
    if (!row || !m_editor.MoveUp())
        return;
    std::swap(m_icons[*row - 1], m_icons[*row]);
    SetRowText(*row - 1);
    SetRowText(*row);
    ShowSelection();
}

void CGeneralPage::OnMoveDown() {
    const auto row = m_editor.selected();
    if (!row || !m_editor.MoveDown())
        return;
    std::swap(m_icons[*row], m_icons[*row + 1]);
    SetRowText(*row);
    SetRowText(*row + 1);
    ShowSelection();
}

void CGeneralPage::OnListChanged(const ce::NMLISTVIEW& change) {
    if (m_selecting || !(change.uChanged & ce::LVIF_STATE) || change.iItem < 0)
        return;
    const bool was = (change.uOldState & ce::LVIS_SELECTED) != 0;
    const bool is = (change.uNewState & ce::LVIS_SELECTED) != 0;
    if (is && !was)
        m_editor.Select(static_cast<std::size_t>(change.iItem));
    else if (was && !is)
        m_editor.Select(std::nullopt);
    else
        return;
    ShowSelection();
}

void CGeneralPage::ReleaseIcons() {
    m_icons.clear();
}

void CGeneralPage::Save() {
    if (m_state != State::Loaded)
        return;
    m_state = State::Saved;
    // A file that cannot be written is passed over: the sheet still closes and Home keeps what it has.
    WriteHomeList(skin().program_folder(), m_editor.TakeEntries());
    ReleaseIcons();
    ce::SendMessage(m_mainWindow, MSG_RELOAD_HOME, 0, 0);
}

void CGeneralPage::OnOK() {
    Save();
    CBasePropertyPage::OnOK();
}

bool CGeneralPage::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case MSG_ITEM_CHOSEN: {
        // The chooser's result lives only while it sends: it is copied before anything else runs.
        if (const auto* chosen = reinterpret_cast<const ChooserResult*>(wParam))
            OnItemChosen(HomeEntry{chosen->name, chosen->target, chosen->typeCode});
        result = 1;
        return true;
    }
    case ce::WM_NOTIFY: {
        const auto* header = reinterpret_cast<const ce::NMHDR*>(lParam);
        if (header && header->idFrom == IDC_HOME_LIST && header->code == ce::LVN_ITEMCHANGED)
            OnListChanged(*reinterpret_cast<const ce::NMLISTVIEW*>(lParam));
        break;
    }
    case ce::WM_COMMAND:
        switch (wParam & 0xFFFF) {
        case IDC_ADD:
            OnAdd();
            break;
        case IDC_DELETE:
            OnDelete();
            break;
        case IDC_MOVE_UP:
            OnMoveUp();
            break;
        case IDC_MOVE_DOWN:
            OnMoveDown();
            break;
        default:
            return CBasePropertyPage::OnWndMsg(message, wParam, lParam, result);
        }
        result = 0;
        return true;
    default:
        break;
    }
    return CBasePropertyPage::OnWndMsg(message, wParam, lParam, result);
}

} // namespace taskwarden
