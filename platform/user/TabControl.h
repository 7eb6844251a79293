#pragma once
// The tab control ("SysTabControl32") of one window: a row of tabs sized to their texts, one of them
// selected, along the top edge or, with TCS_BOTTOM, the bottom edge. Touched only on the window's
// thread. Its messages and notifications are those of platform/user/CommonControls.h.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControls.h"

#include <string>
#include <vector>

namespace ce {

class TabControl {
public:
    explicit TabControl(HWND hwnd);
    ~TabControl();
    TabControl(const TabControl&) = delete;
    TabControl& operator=(const TabControl&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Tab {
        std::u16string text;
        LPARAM data = 0;
        int image = -1;
    };

    LRESULT OnInsertItem(int index, const TCITEM* item);
    LRESULT OnDeleteItem(int index);
    LRESULT OnGetItem(int index, TCITEM* item) const;
    LRESULT OnSetItem(int index, const TCITEM* item);
    LRESULT OnSetCurSel(int index);
    LRESULT OnButtonDown(LPARAM where);
    void OnAdjustRect(bool larger, RECT* rect) const;
    void OnPaint();

    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_tabs.size()); }
    bool AtBottom() const;
    RECT Strip() const;
    RECT TabRect(int index) const;
    int HitTest(POINT point) const;
    int Notify(UINT code) const;
    int MeasureText(const std::u16string& text) const;

    HWND m_hwnd;
    std::vector<Tab> m_tabs;
    int m_selected = -1;
    HFONT m_ownFont;
    HFONT m_font;
};

} // namespace ce
