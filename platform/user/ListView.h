#pragma once
// The list view control ("SysListView32") of one window, in report view: rows of one line each,
// columns, item states with check boxes or a state image list, a small image per row, single or
// multiple selection, owner-drawn fixed rows, scrolling by rows vertically and by pixels sideways.
// Its messages and notifications are those of platform/user/CommonControls.h.
//
// A row is laid out from its left: the state area (a check box or the state list's image), the icon
// area (as wide as the small image list's images, none without a list), then the label to the end
// of the first column, then the other columns.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControl.h"

#include <string>
#include <vector>

namespace ce {

class ListView final : public CommonControl {
public:
    explicit ListView(HWND hwnd);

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

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate() override;
    void OnDestroy() override;
    void OnPaint(HDC dc, const RECT& client) override;
    void OnSize() override { ScrollTo(m_top, m_left); }
    void OnScroll(int bar, WORD request, int thumb) override;
    void OnButtonDown(POINT where) override;
    void OnButtonUp(POINT where) override;
    void OnDoubleClick(POINT where) override;
    void OnKeyDown(UINT key) override;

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
    LRESULT OnSetImageList(int which, HIMAGELIST list);

    // Asks the parent for the row height of owner-drawn rows, once the style asks for them.
    void MeasureOwnerDrawnRows();
    void UpdateRowHeight();
    // Changes a row's state under `mask`, telling the parent; false when the parent refused.
    bool ChangeState(int index, UINT state, UINT mask);
    void Select(int index); // focused and selected, the others not, as a tap does
    int Notify(UINT code, int item, POINT where = {}, UINT newState = 0, UINT oldState = 0, UINT changed = 0) const;
    void ScrollTo(int top, int left);
    void UpdateScrollBars();
    void DrawRow(HDC dc, int index, bool showSelection) const;
    int TextWidth(const std::u16string& text) const;
    int FittedWidth(int column, bool withHeader) const;

    int Count() const { return static_cast<int>(m_rows.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    bool HasCheckBoxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }
    bool SingleSelection() const;
    bool HasHeader() const;
    int HeaderHeight() const;
    int RowsPerPage() const;
    int ContentWidth() const;
    int FirstColumnWidth() const;
    int LastTop() const;
    RECT RowRect(int index) const; // client coordinates
    int StateWidth() const;
    int IconWidth() const;

    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    DWORD m_exStyle = 0;
    int m_top = 0;       // the top row's index
    int m_left = 0;      // pixels scrolled sideways
    int m_mark = -1;     // the selection mark
    int m_pressed = -1;  // the row a tap went down on
    int m_rowHeight = 0;
    bool m_measured = false; // the parent gave owner-drawn rows their height
    COLORREF m_background;
    HIMAGELIST m_normalImages;
    HIMAGELIST m_smallImages;
    HIMAGELIST m_stateImages;
};

} // namespace ce
