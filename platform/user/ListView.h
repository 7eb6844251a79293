#pragma once
// The list view control ("SysListView32") of one window, in report view: rows of one line each,
// columns, item states with check boxes as state images, single or multiple selection, owner-drawn
// fixed rows, scrolling by rows vertically and by pixels sideways. The object lives in the window's
// procedure and is touched only on the window's thread. Its messages and notifications are those of
// platform/user/CommonControls.h.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControls.h"

#include <string>
#include <vector>

namespace ce {

class ListView {
public:
    explicit ListView(HWND hwnd);
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Row {
        std::vector<std::u16string> texts; // by column
        UINT state = 0;
        LPARAM data = 0;
        int image = 0;
    };
    struct Column {
        std::u16string text;
        int width = 0;
    };

    // Messages.
    LRESULT OnCreate();
    LRESULT OnInsertItem(const LVITEM* item);
    LRESULT OnDeleteItem(int index);
    LRESULT OnDeleteAllItems();
    LRESULT OnGetItem(LVITEM* item) const;
    LRESULT OnSetItem(const LVITEM* item);
    LRESULT OnGetItemText(int index, LVITEM* item) const;
    LRESULT OnSetItemText(int index, const LVITEM* item);
    LRESULT OnSetItemState(int index, const LVITEM* item);
    LRESULT OnGetNextItem(int start, UINT flags) const;
    LRESULT OnHitTest(LVHITTESTINFO* info) const;
    LRESULT OnEnsureVisible(int index, bool partialOk);
    LRESULT OnGetItemRect(int index, RECT* rect) const;
    LRESULT OnInsertColumn(int index, const LVCOLUMN* column);
    LRESULT OnSetColumnWidth(int index, int width);
    LRESULT OnSetExtendedStyle(DWORD mask, DWORD styles);
    LRESULT OnScroll(int bar, WORD request, int thumb);
    LRESULT OnButtonDown(LPARAM where);
    LRESULT OnButtonUp(LPARAM where);
    LRESULT OnDoubleClick(LPARAM where);
    LRESULT OnKeyDown(UINT key);
    void OnPaint();

    // Changes a row's state under `mask`, telling the parent; false when the parent refused.
    bool ChangeState(int index, UINT state, UINT mask);
    void Select(int index); // focused and selected, the others not, as a tap does
    int Notify(UINT code, int item, POINT where = {}, UINT newState = 0, UINT oldState = 0, UINT changed = 0) const;
    void ScrollTo(int top, int left);
    void UpdateScrollBars();

    int Count() const { return static_cast<int>(m_rows.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    bool HasCheckBoxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }
    bool SingleSelection() const;
    bool HasHeader() const;
    RECT Client() const;
    int HeaderHeight() const;
    int RowsPerPage() const;
    int ContentWidth() const;
    int LastTop() const;
    RECT RowRect(int index) const; // client coordinates
    int CheckBoxWidth() const { return HasCheckBoxes() ? m_rowHeight : 0; }

    HWND m_hwnd;
    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    DWORD m_exStyle = 0;
    int m_top = 0;       // the top row's index
    int m_left = 0;      // pixels scrolled sideways
    int m_mark = -1;     // the selection mark
    int m_pressed = -1;  // the row a tap went down on
    int m_rowHeight = 0;
    COLORREF m_background;
    HFONT m_font;        // given by WM_SETFONT; the control's own otherwise
    HFONT m_ownFont;
};

} // namespace ce
