/*
 * Keeps the home list in two places that must agree row for row: the editor's entries, which are
 * what gets saved, and the list control's rows, which only show them. Button commands, list
 * notifications and the chooser's result come in through OnWndMsg; a handler changes the editor
 * and the matching rows, then ShowSelection carries the editor's selection back to the control and
 * the buttons. The state runs from Empty through Loaded to Saved, and loading must be complete
 * before the user's changes count. Saving hands the entries over, writes them and then has the
 * main window reload.
 */
#include "tasks/GeneralPage.h"

#include "tasks/ItemIcons.h"
#include "tasks/ItemTypeDialog.h"
#include "tasks/SettingsLayout.h"
#include "tasks/SkinMessageBox.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/WaitCursor.h"
#include "tasks/skin/IconImage.h"

#include "platform/ui/PropertySheet.h"
#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr int kImageUnits = 18;
constexpr int kIconUnits = 16;
constexpr const char16_t* kRemoveQuestion = u"Do you want to remove this Item?";
constexpr const char16_t* kQuestionCaption = u"Travona";
// MB_YESNO with the question icon.
constexpr ce::UINT kRemoveQuestionStyle = 36;
constexpr int kAnswerYes = 6;
constexpr ce::LRESULT kItemTaken = 1;

// The three store types get their icon by a fixed word, so whatever target text the file holds for
// them does not matter. Applets do not come here, since IconOf takes them first.
ce::HICON StoreOrShellIcon(const HomeEntry& entry) {
    switch (static_cast<HomeType>(entry.typeCode.value_or(0))) {
    case HomeType::Contacts:
        return ResolveItemIcon(u"Contact", ShellIcon::Small);
    case HomeType::Calendar:
        return ResolveItemIcon(u"Calendar", ShellIcon::Small);
    case HomeType::Tasks:
        return ResolveItemIcon(u"Tasks", ShellIcon::Small);
    default:
        return ResolveItemIcon(entry.target, ShellIcon::Small);
    }
}

} // namespace

CGeneralPage::CGeneralPage(const TaskSkin& skin, ce::HWND mainWindow)
    : CBasePropertyPage(skin, IDD_GENERAL_PAGE), m_mainWindow(mainWindow), m_list(skin) {}

CGeneralPage::~CGeneralPage() = default;

// The base call comes first because the controls must exist before the list can be subclassed, and
// the list must be subclassed before its style, images and rows are set through m_list. FALSE
// tells the dialog manager not to set the focus itself.
ce::BOOL CGeneralPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    SendSkinFont();
    const WaitCursor wait;
    m_list.Subclass(IDC_HOME_LIST, this);
    // The launcher list shows its selection only while it has the focus, which goes to each button
    // the user presses; the row a button moves must stay marked.
    m_list.ModifyStyle(0, ce::LVS_SHOWSELALWAYS);
    const int image = skin().S(kImageUnits);
    if (m_images.Create(image, image, ce::ILC_COLOR | ce::ILC_MASK, 0, 0))
        m_list.SetImageList(&m_images, ce::LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | ce::LVS_EX_FULLROWSELECT);
    // A file that cannot be read leaves the list empty: the Home view, not this page, writes the
    // defaults.
    m_editor = HomeListEditor(ReadHomeList(skin().program_folder()).value_or(HomeList{}));
    // Rows go in in entry order, so row i shows entry i; each later append, removal or exchange
    // has to keep that.
    for (const HomeEntry& entry : m_editor.entries())
        AppendRow(entry);
    // Set only after the rows are in, so notifications the control sends while it is being filled
    // are dropped by OnListChanged.
    m_state = State::Loaded;
    ShowSelection();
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
    // Last, because the column width is taken from the list's client area, which has just changed.
    FitColumn();
}

void CGeneralPage::Relayout() {
    // A layout change can come before the page has a window; nothing is lost, as OnInitDialog lays
    // the page out itself.
    if (!m_hWnd)
        return;
    Layout();
    Invalidate(ce::FALSE);
}

void CGeneralPage::FitColumn() {
    ce::RECT client{};
    m_list.GetClientRect(&client);
    m_list.SetColumnWidth(0, client.right - client.left);
}

IconImage CGeneralPage::IconOf(const HomeEntry& entry) {
    const int size = skin().S(kIconUnits);
    const ce::HDC screen = ce::GetDC(m_hWnd);
    // An entry without a type code compares unequal here and takes the other branch, where its
    // target decides the icon.
    IconImage icon = entry.typeCode == static_cast<int>(HomeType::Applet)
                         ? AppletIcon(entry.target, m_list.GetSafeHwnd(), size, screen)
                         : IconImage(StoreOrShellIcon(entry), size, size, screen);
    ce::ReleaseDC(m_hWnd, screen);
    return icon;
}

void CGeneralPage::AppendRow(const HomeEntry& entry) {
    // The row gets 0 for a missing type code, while the editor's entry keeps it missing; since
    // saving reads the editor, the file is not changed by this.
    m_list.AppendRow({IconOf(entry), entry.target, entry.name, entry.typeCode.value_or(0)});
}

void CGeneralPage::ShowSelection() {
    if (const auto row = m_editor.selected()) {
        // Selecting a row makes the control send item changes during the call. Without the flag,
        // moving the mark from row 2 to row 3 would report row 2 as deselected, and OnListChanged
        // would clear the editor's selection.
        m_selecting = true;
        m_list.SelectRow(static_cast<int>(*row));
        m_list.EnsureVisible(static_cast<int>(*row), false);
        m_selecting = false;
    }
    ce::EnableWindow(GetDlgItem(IDC_DELETE), m_editor.can_delete());
    ce::EnableWindow(GetDlgItem(IDC_MOVE_UP), m_editor.can_move_up());
    ce::EnableWindow(GetDlgItem(IDC_MOVE_DOWN), m_editor.can_move_down());
}

// The chooser lives on this stack frame and DoModal runs its own message loop. The choice arrives
// inside that loop through OnItemChosen, so the result of DoModal is not needed, and the pointer
// must be cleared before the frame ends.
void CGeneralPage::OnAdd() {
    if (m_state != State::Loaded)
        return;
    CItemTypeDialog chooser(skin(), this, m_hWnd);
    m_chooser = &chooser;
    chooser.DoModal();
    m_chooser = nullptr;
}

void CGeneralPage::OnItemChosen(ce::WPARAM wParam, ce::LPARAM lParam) {
    // Read only from the chooser this page runs, and copied at once: the result's storage ends with
    // the chooser's send, and a message from anyone else carries no address worth reading.
    if (!m_chooser || m_state != State::Loaded)
        return;
    const std::optional<ChooserResult> chosen = m_chooser->TakeResult(wParam, lParam);
    if (!chosen)
        return;
    HomeEntry entry{chosen->displayName, chosen->target, chosen->typeCode};
    // The row is made first because the next line moves the entry's strings into the editor.
    AppendRow(entry);
    m_editor.Append(std::move(entry));
    ShowSelection();
}

void CGeneralPage::OnDelete() {
    const auto row = m_editor.selected();
    if (!row || m_state != State::Loaded)
        return;
    // The sheet takes no taps while the question is up.
    if (SkinMessageBox(kRemoveQuestion, kQuestionCaption, kRemoveQuestionStyle, GetParentSheet()) != kAnswerYes)
        return;
    m_editor.RemoveSelected();
    // Uses the number taken before the removal, because the editor's selection no longer stands
    // for the deleted row.
    m_list.RemoveRow(static_cast<int>(*row));
    ShowSelection();
}

void CGeneralPage::OnMoveUp() {
    const auto row = m_editor.selected();
    if (!row || !m_editor.MoveUp())
        return;
    // The row number dates from before the move: with row 3 selected, the editor moves the entry
    // to 2 and rows 2 and 3 change places. When MoveUp refuses, the control is left alone too.
    m_list.ExchangeRows(static_cast<int>(*row) - 1, static_cast<int>(*row));
    ShowSelection();
}

void CGeneralPage::OnMoveDown() {
    const auto row = m_editor.selected();
    if (!row || !m_editor.MoveDown())
        return;
    m_list.ExchangeRows(static_cast<int>(*row), static_cast<int>(*row) + 1);
    ShowSelection();
}

// A row that gains the selected bit becomes the editor's selection and a row that loses it clears
// the selection. Changes of focus alone have the same bit in both states and are dropped. A
// negative index names no single row and would turn into a huge number in the cast.
void CGeneralPage::OnListChanged(const ce::NMLISTVIEW& change) {
    if (m_selecting || m_state != State::Loaded || !(change.uChanged & ce::LVIF_STATE) || change.iItem < 0)
        return;
    const bool was = (change.uOldState & ce::LVIS_SELECTED) != 0;
    const bool is = (change.uNewState & ce::LVIS_SELECTED) != 0;
    if (is == was)
        return;
    m_editor.Select(is ? std::optional<std::size_t>(static_cast<std::size_t>(change.iItem)) : std::nullopt);
    ShowSelection();
}

void CGeneralPage::ReleaseImageList() {
    // The control must let go of the image list before its handle is destroyed, or it would go on
    // drawing with a dead one.
    if (m_list.GetSafeHwnd())
        m_list.SetImageList(static_cast<const ce::ui::CImageList*>(nullptr), ce::LVSIL_SMALL);
    m_images.DeleteImageList();
}

// A page that was never opened is still Empty, so saving it does not overwrite the file with an
// empty list. The state changes before any other work, so a call that comes in during the send
// finds nothing to do.
void CGeneralPage::Save() {
    if (m_state != State::Loaded)
        return;
    m_state = State::Saved;
    // A file that cannot be written is passed over: the sheet still closes and Home keeps what it has.
    WriteHomeList(skin().program_folder(), m_editor.TakeEntries());
    ReleaseImageList();
    // SendMessage returns only after the main window has handled the reload, so the file has to be
    // written before this point.
    ce::SendMessage(m_mainWindow, MSG_RELOAD_HOME, 0, 0);
}

void CGeneralPage::OnOK() {
    Save();
    CBasePropertyPage::OnOK();
}

bool CGeneralPage::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case MSG_ITEM_CHOSEN:
        OnItemChosen(wParam, lParam);
        result = kItemTaken;
        return true;
    case ce::WM_NOTIFY: {
        const auto* header = reinterpret_cast<const ce::NMHDR*>(lParam);
        // Both the control and the code must match before the cast, as only then does lParam point
        // to an NMLISTVIEW. The notification still goes on to the base class.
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
