/*
 * Runs a set of pages as one modal tabbed window. DoModal makes the window, the tab control and
 * the first page, then pumps messages until EndDialog sets m_ended, and takes everything down
 * again. Commands reach PressOK and PressCancel through OnWndMsg, while tab notifications go
 * through OnNotify to ShowPage. They all share m_active, which moves only once the new page has a
 * window, so it can be used to put the tab selection back after a failure.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellApi.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogCommands.h"
#include "platform/user/Rect.h"
#include "platform/user/Resources.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ce::ui {

namespace {

constexpr WPARAM kOrientationChange = 0x3002;

constexpr std::array kDefaultSoftKeys = {MenuItemTemplate{static_cast<UINT>(IDOK), u"OK"}};
constexpr MenuTemplate kDefaultMenu{0, kDefaultSoftKeys};

// The sheet covers the screen below the taskbar; the soft-key bar lies over its bottom edge.
RECT SheetRect() {
    // MenuBarHeight serves for the taskbar strip as well as the soft-key bar. If it gave 26 on a
    // 240 by 320 screen, the sheet would run from y 26 to 320, and the tab control would get 294 -
    // 26 = 268 of a borderless client.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return RECT{0, MenuBarHeight(width, height), width, height};
}

int BarHeight() { return MenuBarHeight(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

} // namespace

CPropertySheet::CPropertySheet(std::u16string caption, CWnd* parent) : m_caption(std::move(caption)), m_parent(parent) {}

CPropertySheet::~CPropertySheet() {
    // The pages are the caller's; their windows go with the sheet's.
    if (m_hWnd && IsWindow(m_hWnd))
        ce::DestroyWindow(m_hWnd);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    // A page is identified by its position, so a second entry for the same pointer would never be
    // found by GetPageIndex.
    if (!page || GetPageIndex(page) >= 0)
        return;
    m_pages.push_back(page);
    page->m_sheet = this;
    // Before the run there is no tab control, and DoModal inserts the tabs. During it the page is
    // already counted, so its index is the count less one.
    if (m_tabs.GetSafeHwnd())
        m_tabs.InsertItem(GetPageCount() - 1, page->GetTitle());
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    // Any index out of range gives null, including the -1 that m_active holds while DoModal shows
    // the first page.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index))
        return FALSE;
    // Without a window the choice is only remembered; no page is asked or created yet.
    if (!m_hWnd) {
        m_active = index;
        return TRUE;
    }
    if (index == m_active)
        return TRUE;
    if (CPropertyPage* shown = GetActivePage(); shown && shown->GetSafeHwnd() && !shown->OnKillActive())
        return FALSE;
    return ShowPage(index);
}

RECT CPropertySheet::PageRect() const {
    RECT client;
    ce::GetClientRect(m_hWnd, &client);
    if (!m_tabs.GetSafeHwnd())
        return client;
    RECT tabs;
    // The window rectangle is in screen coordinates, but pages are children of the sheet, so both
    // corners are converted to its client area before AdjustRect takes off the tabs.
    m_tabs.GetWindowRect(&tabs);
    POINT topLeft{tabs.left, tabs.top};
    POINT bottomRight{tabs.right, tabs.bottom};
    ScreenToClient(m_hWnd, &topLeft);
    ScreenToClient(m_hWnd, &bottomRight);
    RECT display{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    m_tabs.AdjustRect(FALSE, &display);
    // A tab control placed over the sheet's edges (so its border is not seen) leaves the page inside.
    RECT page;
    IntersectRect(&page, &display, &client);
    return page;
}

BOOL CPropertySheet::ShowPage(int index) {
    CPropertyPage* next = GetPage(index);
    if (!next)
        return FALSE;
    const RECT rect = PageRect();
    // Creation comes before the old page is hidden and m_active changes, so a failure leaves the
    // shown page as it was.
    if (!next->GetSafeHwnd() && !next->CreatePage(*this, rect))
        return FALSE;
    if (CPropertyPage* old = GetActivePage(); old && old != next && old->GetSafeHwnd())
        old->ShowWindow(SW_HIDE);
    // Set before OnSetActive, so a page that asks for the active page there finds itself.
    m_active = index;
    // After a tab tap the control has already moved; only a switch made from code, or a page
    // refusing OnApply, needs the selection set.
    if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != index)
        m_tabs.SetCurSel(index);
    next->OnSetActive();
    next->ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::PlaceChildren() {
    if (!m_hWnd)
        return;
    RECT client;
    ce::GetClientRect(m_hWnd, &client);
    // The tab control moves first because PageRect measures its current window.
    if (m_tabs.GetSafeHwnd())
        m_tabs.MoveWindow(client.left, client.top, client.right - client.left,
                          client.bottom - client.top - BarHeight());
    const RECT page = PageRect();
    for (CPropertyPage* p : m_pages)
        if (p->GetSafeHwnd())
            p->MoveWindow(page.left, page.top, page.right - page.left, page.bottom - page.top);
}

std::intptr_t CPropertySheet::DoModal() {
    if (m_running || m_pages.empty())
        return -1;
    const HWND owner = m_parent ? m_parent->GetSafeHwnd() : HWND{};
    // The result of an earlier run is cleared, so the same sheet can be run again.
    m_ended = false;
    m_result = -1;
    m_active = std::clamp(m_active, 0, GetPageCount() - 1);
    // An owner that was already disabled is left so afterwards, as whoever disabled it still
    // counts on that.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    bool made = CreateEx(0, kDialogClass, m_caption, WS_POPUP, SheetRect(), owner, 0);
    if (made) {
        RECT client;
        ce::GetClientRect(m_hWnd, &client);
        client.bottom -= BarHeight();
        made = m_tabs.Create(WS_VISIBLE | TCS_BOTTOM | TCS_FOCUSNEVER, client, m_hWnd, kSheetTabControlId);
    }
    if (made) {
        for (int i = 0; i < GetPageCount(); ++i)
            m_tabs.InsertItem(i, GetPage(i)->GetTitle());
        // With -1 as the active index ShowPage finds no old page to hide. On failure the index is
        // put back, so a later attempt starts on the same page.
        const int first = std::exchange(m_active, -1);
        made = ShowPage(first);
        if (!made)
            m_active = first;
    }
    if (!made) {
        if (m_hWnd)
            ce::DestroyWindow(m_hWnd);
        m_tabs.Detach();
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    m_running = true;
    const BOOL focusFirst = OnInitDialog();
    // OnInitDialog has had its chance to make a bar; the default one is added only when there is
    // none.
    if (!SHFindMenuBar(m_hWnd))
        CreateMenuBarFromTemplate(m_hWnd, kDefaultMenu);
    ce::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ce::SetForegroundWindow(m_hWnd);
    if (focusFirst)
        if (CPropertyPage* page = GetActivePage())
            if (const HWND control = GetWindow(page->GetSafeHwnd(), GW_CHILD))
                SetFocus(control);
    // OnInitDialog or a page may have called EndDialog already, in which case the loop is never
    // entered.
    if (!m_ended)
        RunModalLoop();
    m_running = false;
    // The owner is enabled before the sheet is hidden. Windows does not activate a disabled
    // window, so the other order could bring another program to the front.
    if (ownerWasEnabled) {
        EnableWindow(owner, TRUE);
        ce::SetForegroundWindow(owner);
    }
    if (m_hWnd) {
        ce::ShowWindow(m_hWnd, SW_HIDE);
        // The soft-key bars are owned, not children: they go with the sheet all the same.
        while (const HWND bar = SHFindMenuBar(m_hWnd))
            ce::DestroyWindow(bar);
        ce::DestroyWindow(m_hWnd);
    }
    // The tab control went with the sheet's window; a second run makes its own.
    m_tabs.Detach();
    return m_result;
}

void CPropertySheet::RunModalLoop() {
    // The shown page takes the dialog keys; the program ending ends the sheet without a result.
    const auto shownPage = [this] {
        const CPropertyPage* page = GetActivePage();
        return page ? page->GetSafeHwnd() : HWND{};
    };
    if (!RunModalMessages(m_hWnd, [this] { return m_ended; }, shownPage) && !m_ended)
        m_result = -1;
}

void CPropertySheet::EndDialog(int result) {
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    // The empty message wakes a loop that is waiting for input, so that it looks at m_ended again.
    if (m_hWnd)
        ce::PostMessage(m_hWnd, WM_NULL, 0, 0);
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

void CPropertySheet::PressOK() {
    // Only the shown page is asked, since the others answered OnKillActive when they were left.
    if (CPropertyPage* shown = GetActivePage(); shown && shown->GetSafeHwnd() && !shown->OnKillActive())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (!page->GetSafeHwnd())
            continue;
        // A refusal stops the round but undoes nothing. If the second of three created pages
        // refuses, the first has been applied and the third is not asked; the next OK starts again
        // from the first.
        if (!page->OnApply()) {
            ShowPage(i);
            return;
        }
    }
    EndDialog(IDOK);
}

void CPropertySheet::PressCancel() {
    // OnKillActive is not called here, so values that fail their checks cannot hold up a cancel.
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

LRESULT CPropertySheet::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != m_tabs.GetSafeHwnd())
        return 0;
    if (header.code == TCN_SELCHANGING) {
        // The shown page may refuse to go (its values do not check): TRUE keeps its tab.
        CPropertyPage* shown = GetActivePage();
        return shown && shown->GetSafeHwnd() && !shown->OnKillActive() ? TRUE : FALSE;
    }
    // The old page agreed during TCN_SELCHANGING, so this calls ShowPage directly; SetActivePage
    // would ask it a second time.
    if (header.code == TCN_SELCHANGE) {
        const int chosen = m_tabs.GetCurSel();
        // A page that cannot be made leaves the tab on the page still shown.
        if (!ShowPage(chosen))
            m_tabs.SetCurSel(m_active);
    }
    return 0;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The screen turned: the sheet fills it again before any handler sees the notice, so a derived
    // sheet's own placing, in its OnWndMsg, comes last and stands.
    if (message == WM_SETTINGCHANGE && wParam == kOrientationChange && m_hWnd) {
        const RECT rect = SheetRect();
        MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        // The children are measured from the client area, so this has to follow the resize.
        PlaceChildren();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_NOTIFY:
        if (const auto* header = reinterpret_cast<const NMHDR*>(lParam)) {
            result = OnNotify(*header);
            return true;
        }
        return false;
    case WM_COMMAND:
        // These commands come from the soft-key bar and also from pages, which post their own IDOK
        // and IDCANCEL to the sheet.
        if (const auto command = OkOrCancel(wParam)) {
            if (*command == IDOK)
                PressOK();
            else
                PressCancel();
            result = 0;
            return true;
        }
        return false;
    case WM_CLOSE:
        // Handling the message here keeps the default from destroying the window; DoModal does
        // that after its loop ends.
        PressCancel();
        result = 0;
        return true;
    case WM_ACTIVATE:
        RaiseSoftKeyBar(m_hWnd, wParam);
        return false;
    default:
        return false;
    }
}

} // namespace ce::ui
