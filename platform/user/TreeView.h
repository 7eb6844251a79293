#pragma once
// The tree view control ("SysTreeView32") of one window: items under items, expanded and collapsed,
// a caret (the selected item), one line per visible item, scrolled by visible items vertically and
// by pixels sideways. Its messages and notifications are those of platform/user/CommonControls.h.
//
// A line is laid out from its left: the indent of its depth, the opening mark, the item's image
// (iSelectedImage for the caret) when the tree has an image list, then the text. A tree never
// destroys the image list it was given.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControl.h"

#include <map>
#include <string>
#include <vector>

namespace ce {

class TreeView final : public CommonControl {
public:
    explicit TreeView(HWND hwnd);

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

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate() override;
    void OnPaint(HDC dc, const RECT& client) override;
    void OnSize() override { ScrollTo(m_top, m_left); }
    void OnFontChanged() override;
    void OnScroll(int bar, WORD request, int thumb) override;
    void OnButtonDown(POINT where) override;
    void OnButtonUp(POINT where) override;
    void OnDoubleClick(POINT where) override;
    void OnKeyDown(UINT key) override;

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
    LRESULT OnSetImageList(int which, HIMAGELIST list);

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
    int ImageWidth() const; // with its margin; 0 without a list
    int TextLeft(HTREEITEM item) const; // content coordinates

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
    HIMAGELIST m_images;
    HIMAGELIST m_stateImages;
};

} // namespace ce
