#pragma once
// The tree view control ("SysTreeView32") of one window: items under items, expanded and collapsed,
// a caret (the selected item), one line per visible item, scrolled by visible items vertically and
// by pixels sideways. Touched only on the window's thread. Its messages and notifications are those
// of platform/user/CommonControls.h.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControls.h"

#include <map>
#include <string>
#include <vector>

namespace ce {

class TreeView {
public:
    explicit TreeView(HWND hwnd);
    ~TreeView();
    TreeView(const TreeView&) = delete;
    TreeView& operator=(const TreeView&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Item {
        HTREEITEM parent; // null for a top item
        std::vector<HTREEITEM> children;
        std::u16string text;
        UINT state = 0;
        LPARAM data = 0;
        int image = 0;
        int selected_image = 0;
        int children_flag = 0; // cChildren as given: 1 shows a button before any child is inserted
        int text_width = 0;
    };

    LRESULT OnInsertItem(const TVINSERTSTRUCT* insert);
    LRESULT OnDeleteItem(HTREEITEM item);
    LRESULT OnExpand(UINT action, HTREEITEM item);
    LRESULT OnGetItem(TVITEM* item) const;
    LRESULT OnSetItem(const TVITEM* item);
    LRESULT OnGetNextItem(UINT relation, HTREEITEM item) const;
    LRESULT OnSelectItem(HTREEITEM item);
    LRESULT OnHitTest(TVHITTESTINFO* info) const;
    LRESULT OnEnsureVisible(HTREEITEM item);
    LRESULT OnGetItemRect(bool textOnly, RECT* rect) const;
    LRESULT OnScroll(int bar, WORD request, int thumb);
    LRESULT OnButtonDown(LPARAM where);
    LRESULT OnButtonUp(LPARAM where);
    LRESULT OnKeyDown(UINT key);
    void OnPaint();

    Item* Find(HTREEITEM item);
    const Item* Find(HTREEITEM item) const;
    std::vector<HTREEITEM>& SiblingsOf(HTREEITEM parent);
    const std::vector<HTREEITEM>& SiblingsOf(HTREEITEM parent) const;
    bool HasButton(const Item& item) const;
    int DepthOf(HTREEITEM item) const;
    void Relayout(); // the visible items, the content width and the bars
    int VisibleIndex(HTREEITEM item) const;
    int Notify(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem) const;
    void ScrollTo(int top, int left);
    int RowsPerPage() const;
    RECT RowRect(int visibleIndex) const;
    int MeasureText(const std::u16string& text) const;

    HWND m_hwnd;
    std::map<std::uint32_t, Item> m_items;
    std::vector<HTREEITEM> m_roots;
    std::vector<HTREEITEM> m_visible;
    std::uint32_t m_nextHandle = 1;
    HTREEITEM m_caret;
    HTREEITEM m_pressed;
    int m_top = 0;
    int m_left = 0;
    int m_width = 0;
    int m_rowHeight = 0;
    HFONT m_font;
};

} // namespace ce
