/*
 * Turns calls on a tree view into its window messages, converting item handles and structure
 * addresses to message parameters and results back to handles. The text and data accessors fill a
 * TVITEM whose mask names the fields that count, then go through GetItem or SetItem. No item state
 * is kept on this side, so handles are only as good as the control's own items.
 */
#include "platform/ui/TreeCtrl.h"

#include <vector>

namespace ce::ui {

namespace {

LPARAM Address(const void* p) { return reinterpret_cast<LPARAM>(p); }
LPARAM ParamOf(HTREEITEM item) { return static_cast<LPARAM>(item.value); }
// The handle holds 32 bits, so the result is narrowed; a zero result becomes the null handle that
// means no item.
HTREEITEM ItemOf(LRESULT result) { return HTREEITEM{static_cast<std::uint32_t>(result)}; }

} // namespace

bool CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Registers the tree view class, without which CreateEx could not make the window.
    InitCommonControls();
    return CreateEx(0, WC_TREEVIEW, u"", style, rect, parent ? parent->GetSafeHwnd() : HWND{}, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert) { return ItemOf(SendMessage(TVM_INSERTITEM, 0, Address(insert))); }

HTREEITEM CTreeCtrl::InsertItem(const std::u16string& text, HTREEITEM parent, HTREEITEM after) {
    // The structure wants writable text, so a local copy is lent to it for the length of the send.
    std::u16string copy = text;
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = copy.data();
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(const std::u16string& text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
    std::u16string copy = text;
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // The control reads only the fields named in the mask; without the two image flags both
    // indexes would be ignored.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = copy.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return InsertItem(&insert);
}

bool CTreeCtrl::DeleteItem(HTREEITEM item) { return SendMessage(TVM_DELETEITEM, 0, ParamOf(item)) != 0; }
// TVI_ROOT stands for the whole tree, so deleting it removes every item.
bool CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

bool CTreeCtrl::GetItem(TVITEM* item) const { return SendMessage(TVM_GETITEM, 0, Address(item)) != 0; }
bool CTreeCtrl::SetItem(const TVITEM* item) { return SendMessage(TVM_SETITEM, 0, Address(item)) != 0; }

std::u16string CTreeCtrl::GetItemText(HTREEITEM item) const {
    // The message does not say whether text was cut, so a buffer filled to the end is taken as too
    // small and tried again at four times the size: 264, 1056, 4224 and so on. A text of 262
    // characters is accepted at once, while 263 fits exactly but costs a second round. The size
    // limit ends the loop at 1081344 characters, whatever came back.
    for (std::size_t capacity = 264;; capacity *= 4) {
        std::vector<char16_t> buffer(capacity);
        TVITEM get;
        get.mask = TVIF_TEXT;
        get.hItem = item;
        get.pszText = buffer.data();
        get.cchTextMax = static_cast<int>(capacity);
        if (!GetItem(&get))
            return {};
        std::u16string text(buffer.data());
        if (text.size() + 1 < capacity || capacity >= (1u << 20))
            return text;
    }
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const std::u16string& text) {
    std::u16string copy = text;
    TVITEM set;
    set.mask = TVIF_TEXT;
    set.hItem = item;
    set.pszText = copy.data();
    return SetItem(&set);
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEM get;
    get.mask = TVIF_PARAM;
    get.hItem = item;
    // A failed request answers 0, which cannot be told from an item whose data is 0.
    return GetItem(&get) ? get.lParam : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, LPARAM data) {
    TVITEM set;
    set.mask = TVIF_PARAM;
    set.hItem = item;
    set.lParam = data;
    return SetItem(&set);
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    TVITEM get;
    get.mask = TVIF_CHILDREN;
    get.hItem = item;
    // A negative count, which tree views use for children supplied on request, answers false here.
    return GetItem(&get) && get.cChildren > 0;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    // The relation goes in wParam and the starting item in lParam; the root and selection lookups
    // need no start and pass a null handle.
    return ItemOf(SendMessage(TVM_GETNEXTITEM, code, ParamOf(item)));
}

// TVGN_CARET makes the item the selected one; other codes of this message only highlight or
// scroll.
bool CTreeCtrl::SelectItem(HTREEITEM item) { return SendMessage(TVM_SELECTITEM, TVGN_CARET, ParamOf(item)) != 0; }
bool CTreeCtrl::Expand(HTREEITEM item, UINT code) { return SendMessage(TVM_EXPAND, code, ParamOf(item)) != 0; }
bool CTreeCtrl::EnsureVisible(HTREEITEM item) { return SendMessage(TVM_ENSUREVISIBLE, 0, ParamOf(item)) != 0; }

HIMAGELIST CTreeCtrl::SetImageList(HIMAGELIST list, int which) {
    // The list handle travels as a plain number, so a null handle sends 0 and takes the list away.
    return HIMAGELIST{static_cast<std::uint32_t>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which), static_cast<LPARAM>(list.value)))};
}

HIMAGELIST CTreeCtrl::GetImageList(int which) const {
    return HIMAGELIST{static_cast<std::uint32_t>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(which)))};
}

} // namespace ce::ui
