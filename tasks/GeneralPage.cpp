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
// Where an icon leaves no colour in its image; never a colour an icon draws with.
constexpr ce::COLORREF kIconKey = ce::RGB(255, 0, 254);
constexpr const char16_t* kRemoveQuestion = u"Do you want to remove this Item?";
constexpr const char16_t* kQuestionCaption = u"Travona";
// MB_YESNO with the question icon.
constexpr ce::UINT kRemoveQuestionStyle = 36;
constexpr int kAnswerYes = 6;
constexpr ce::LRESULT kItemTaken = 1;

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
    : CBasePropertyPage(skin, IDD_GENERAL_PAGE), m_mainWindow(mainWindow) {}

CGeneralPage::~CGeneralPage() = default;

ce::BOOL CGeneralPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    SendSkinFont();
    const WaitCursor wait;
    m_list.SubclassDlgItem(IDC_HOME_LIST, this);
    const int image = skin().S(kImageUnits);
    if (m_images.Create(image, image, ce::ILC_COLOR | ce::ILC_MASK, 0, 4))
        m_list.SetImageList(&m_images, ce::LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | ce::LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"Column");
    // A file that cannot be read leaves the list empty: the Home view, not this page, writes the
    // defaults.
    m_editor = HomeListEditor(ReadHomeList(skin().program_folder()).value_or(HomeList{}));
    for (std::size_t row = 0; row < m_editor.size(); ++row)
        InsertRow(row, m_editor.entries()[row]);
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
    FitColumn();
}

void CGeneralPage::Relayout() {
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

int CGeneralPage::AddIcon(const HomeEntry& entry) {
    if (!m_images.GetSafeHandle())
        return -1;
    const int size = skin().S(kImageUnits);
    const ce::HDC screen = ce::GetDC(m_hWnd);
    const IconImage icon = entry.typeCode == static_cast<int>(HomeType::Applet)
                               ? AppletIcon(entry.target, m_list.GetSafeHwnd(), skin().S(kIconUnits), screen)
                               : IconImage(StoreOrShellIcon(entry), skin().S(kIconUnits), skin().S(kIconUnits), screen);
    int index = -1;
    if (!icon.empty()) {
        // The icon's two bitmaps become one picture on the key colour, which the list leaves out.
        const ce::HDC dc = ce::CreateCompatibleDC(screen);
        const ce::HBITMAP picture = ce::CreateCompatibleBitmap(screen, size, size);
        const ce::HGDIOBJ previous = ce::SelectObject(dc, picture);
        const ce::RECT all{0, 0, size, size};
        const ce::HBRUSH key = ce::CreateSolidBrush(kIconKey);
        ce::FillRect(dc, &all, key);
        ce::DeleteObject(key);
        icon.Draw(dc, skin().S(1), skin().S(1));
        ce::SelectObject(dc, previous);
        index = m_images.Add(picture, kIconKey);
        ce::DeleteObject(picture);
        ce::DeleteDC(dc);
    }
    ce::ReleaseDC(m_hWnd, screen);
    return index;
}

void CGeneralPage::InsertRow(std::size_t row, const HomeEntry& entry) {
    m_list.InsertItem(static_cast<int>(row), entry.name, AddIcon(entry));
}

void CGeneralPage::ExchangeRows(std::size_t a, std::size_t b) {
    auto imageOf = [this](std::size_t row) {
        ce::LVITEM item;
        item.mask = ce::LVIF_IMAGE;
        item.iItem = static_cast<int>(row);
        item.iImage = -1;
        m_list.GetItem(&item);
        return item.iImage;
    };
    const int imageA = imageOf(a), imageB = imageOf(b);
    // The editor has exchanged the entries already: each row takes its entry's text and the other
    // row's icon.
    for (const auto& [row, image] : {std::pair{a, imageB}, std::pair{b, imageA}}) {
        std::u16string text = m_editor.entries()[row].name;
        ce::LVITEM item;
        item.mask = ce::LVIF_TEXT | ce::LVIF_IMAGE;
        item.iItem = static_cast<int>(row);
        item.pszText = text.data();
        item.iImage = image;
        m_list.SetItem(&item);
    }
}

void CGeneralPage::ShowSelection() {
    if (const auto row = m_editor.selected()) {
        m_selecting = true;
        m_list.SetItemState(static_cast<int>(*row), ce::LVIS_SELECTED | ce::LVIS_FOCUSED,
                            ce::LVIS_SELECTED | ce::LVIS_FOCUSED);
        m_list.EnsureVisible(static_cast<int>(*row), false);
        m_selecting = false;
    }
    ce::EnableWindow(GetDlgItem(IDC_DELETE), m_editor.can_delete());
    ce::EnableWindow(GetDlgItem(IDC_MOVE_UP), m_editor.can_move_up());
    ce::EnableWindow(GetDlgItem(IDC_MOVE_DOWN), m_editor.can_move_down());
}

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
    InsertRow(m_editor.size(), entry);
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
    m_list.DeleteItem(static_cast<int>(*row));
    ShowSelection();
}

void CGeneralPage::OnMoveUp() {
    const auto row = m_editor.selected();
    if (!row || !m_editor.MoveUp())
        return;
    ExchangeRows(*row - 1, *row);
    ShowSelection();
}

void CGeneralPage::OnMoveDown() {
    const auto row = m_editor.selected();
    if (!row || !m_editor.MoveDown())
        return;
    ExchangeRows(*row, *row + 1);
    ShowSelection();
}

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
    if (m_list.GetSafeHwnd())
        m_list.SetImageList(static_cast<const ce::ui::CImageList*>(nullptr), ce::LVSIL_SMALL);
    m_images.DeleteImageList();
}

void CGeneralPage::Save() {
    if (m_state != State::Loaded)
        return;
    m_state = State::Saved;
    // A file that cannot be written is passed over: the sheet still closes and Home keeps what it has.
    WriteHomeList(skin().program_folder(), m_editor.TakeEntries());
    ReleaseImageList();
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
