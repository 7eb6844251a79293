#include "tasks/MyPropertySheet.h"

#include "tasks/AboutDialog.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/WaitCursor.h"

#include "platform/shell/MenuBar.h"
#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr const char16_t* kCaption = u"KaloOption";
constexpr ce::WPARAM kOrientationNotice = 0x3002;
constexpr int kSaved = 1;
constexpr int kCancelled = 2;

void MoveTo(ce::HWND window, const ce::RECT& r) {
    ce::MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, ce::TRUE);
}

} // namespace

CMyPropertySheet::CMyPropertySheet(const TaskSkin& skin, ce::ui::CWnd* parent)
    : CPropertySheet(kCaption, parent), m_skin(skin), m_general(skin, parent ? parent->GetSafeHwnd() : ce::HWND{}),
      m_snapgrab(skin) {
    AddPage(&m_general);
    AddPage(&m_snapgrab);
    SetActivePage(0);
}

CMyPropertySheet::~CMyPropertySheet() = default;

std::array<CBasePropertyPage*, 2> CMyPropertySheet::Pages() { return {&m_general, &m_snapgrab}; }

ce::BOOL CMyPropertySheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    ce::SHMENUBARINFO info;
    info.hwndParent = m_hWnd;
    info.nToolBarId = IDR_SHEET_MENU;
    ce::SHCreateMenuBar(&info);
    Place();
    return ce::FALSE;
}

void CMyPropertySheet::Place() {
    m_rects = SheetRectsOf(m_skin.Screen().layout, m_skin.scale());
    MoveTo(m_hWnd, m_rects.sheet);
    if (ce::ui::CTabCtrl* tabs = GetTabControl())
        MoveTo(tabs->GetSafeHwnd(), m_rects.tabControl);
    PlacePages();
}

// Every page made so far fills the area its controls are laid out in, above the tab strip. The tab
// control spans that area too, and the class library makes the pages below it: put under them, it
// leaves a tap on a page to the page's controls and paints under them.
void CMyPropertySheet::PlacePages() {
    const ce::RECT page = PageRectOf(m_skin.Screen().layout, m_skin.scale());
    for (const CBasePropertyPage* p : Pages())
        if (p->GetSafeHwnd())
            MoveTo(p->GetSafeHwnd(), page);
    if (ce::ui::CTabCtrl* tabs = GetTabControl())
        ce::SetWindowPos(tabs->GetSafeHwnd(), ce::HWND_BOTTOM, 0, 0, 0, 0,
                         ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
}

void CMyPropertySheet::OnScreenChange() {
    for (CBasePropertyPage* page : Pages())
        page->set_title_offset(TitleOffset::Level);
    Place();
    for (CBasePropertyPage* page : Pages())
        page->Relayout();
}

void CMyPropertySheet::SaveAndExit() {
    {
        const WaitCursor wait;
        // Every page the user opened is saved: the registry refusing the capture settings costs
        // only those, the home list is written all the same.
        if (m_snapgrab.GetSafeHwnd())
            m_snapgrab.Save();
        if (m_general.GetSafeHwnd())
            m_general.Save();
    }
    EndDialog(kSaved);
}

void CMyPropertySheet::ShowAbout() {
    CAboutDialog about(m_skin, this);
    about.DoModal();
}

bool CMyPropertySheet::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case ce::WM_NOTIFY: {
        // A tab tap may have made a page: it takes its place, over the tab control.
        const bool handled = CPropertySheet::OnWndMsg(message, wParam, lParam, result);
        PlacePages();
        return handled;
    }
    case ce::WM_SETTINGCHANGE: {
        // The class library fits its children to the new screen first; the sheet's own places win.
        const bool handled = CPropertySheet::OnWndMsg(message, wParam, lParam, result);
        if (wParam == kOrientationNotice)
            OnScreenChange();
        return handled;
    }
    case ce::WM_COMMAND:
        switch (wParam & 0xFFFF) {
        case IDM_SAVE_AND_EXIT:
            SaveAndExit();
            result = 0;
            return true;
        case IDM_ABOUT:
            ShowAbout();
            result = 0;
            return true;
        case IDM_SHEET_CANCEL:
            EndDialog(kCancelled);
            result = 0;
            return true;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CPropertySheet::OnWndMsg(message, wParam, lParam, result);
}

} // namespace taskwarden
