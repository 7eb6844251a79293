#pragma once
// The class library's property sheet: a full-screen window (below the taskbar, down to the screen's
// bottom edge, under the soft-key bar) holding a tab control with one tab per page along the bottom
// of its client area, above the bar, and the shown page in the tab control's display area. Switching
// tabs hides the old page and creates (the first time) and shows the new one; platform/ui/PropertyPage.h
// says which calls a page gets when.
//
// DoModal runs it like a dialog: the parent disabled, OnInitDialog, shown in front, its own message
// loop until EndDialog, the parent enabled again. When OnInitDialog leaves the sheet without a
// soft-key bar, the sheet gets its own, with one button "OK" (IDOK); a derived sheet makes its own
// bar in OnInitDialog after calling the base. IDOK asks the shown page's OnKillActive, then every
// created page's OnApply, and ends with IDOK; IDCANCEL (or WM_CLOSE) calls every created page's
// OnCancel and ends with IDCANCEL. A derived sheet routes its other commands from OnWndMsg and chains
// to CPropertySheet::OnWndMsg; WM_SETTINGCHANGE reaches OnWndMsg as every message does. On the
// platform's orientation notice (wParam 0x3002) the sheet first fills the turned screen again, its tab
// control the client above the bar and the created pages the display area; only then does the notice
// reach OnWndMsg, so a derived sheet that places things its own way there has the last word.
//
// The window's class is "Dialog", as the platform's property sheets are dialogs.

#include "platform/kernel/Types.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ce::ui {

inline constexpr UINT kSheetTabControlId = 0x3020;

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(std::u16string caption, CWnd* parent = nullptr);
    ~CPropertySheet() override;

    // The page stays the caller's and must outlive the sheet's run. Pages are shown in the order added.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    int GetPageIndex(const CPropertyPage* page) const;
    // Before DoModal: the page shown first. While running: as a tab tap does, the shown page's
    // OnKillActive first (FALSE keeps it); FALSE when the page is not shown.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    // Null before DoModal has made the window.
    CTabCtrl* GetTabControl() { return m_tabs.GetSafeHwnd() ? &m_tabs : nullptr; }

    // The value given to EndDialog; -1 when there is no page or the window cannot be made.
    virtual std::intptr_t DoModal();
    // Ends the modal loop once the current message is handled; the first result counts.
    void EndDialog(int result);
    bool running() const { return m_running; }
    const std::u16string& caption() const { return m_caption; }

protected:
    // The sheet's window, tab control, tabs and first page exist; a derived sheet moves them and makes
    // its soft-key bar here after calling the base. TRUE puts the focus on the first page's control.
    virtual BOOL OnInitDialog();
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What IDOK and IDCANCEL do; a derived sheet may call them from its own commands.
    void PressOK();
    void PressCancel();

private:
    RECT PageRect() const;
    BOOL ShowPage(int index);
    void PlaceChildren();
    LRESULT OnNotify(const NMHDR& header);
    void RunModalLoop();

    std::u16string m_caption;
    CWnd* m_parent;
    std::vector<CPropertyPage*> m_pages;
    CTabCtrl m_tabs;
    int m_active = 0;
    bool m_running = false;
    bool m_ended = false;
    int m_result = -1;
};

} // namespace ce::ui
