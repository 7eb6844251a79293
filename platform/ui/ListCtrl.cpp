/*
 * Wraps a list-view control: each method packs its arguments into a message, sends it and converts
 * the reply. No item data is kept here, so the control's own state is the only copy. Text goes in
 * through local, writable copies, because the structures take a non-const pointer; they live until
 * SendMessage returns. Item structures carry a mask where the message needs to know which fields
 * count.
 */
#include "platform/ui/ListCtrl.h"

#include <vector>

namespace ce::ui {

namespace {

LPARAM Address(const void* p) { return reinterpret_cast<LPARAM>(p); }

} // namespace

bool CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Registers the common control classes, which must happen before a window of class WC_LISTVIEW
    // can be created.
    InitCommonControls();
    return CreateEx(0, WC_LISTVIEW, u"", style, rect, parent ? parent->GetSafeHwnd() : HWND{}, id);
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

int CListCtrl::InsertColumn(int column, const std::u16string& heading, int format, int width, int subItem) {
    std::u16string text = heading;
    LVCOLUMN c;
    // A negative width or subItem leaves that field out of the mask, so the control ignores the
    // value. Width 80 with subItem -1 sends text, format and width only.
    c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    c.fmt = format;
    c.cx = width;
    c.pszText = text.data();
    c.iSubItem = subItem;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), Address(&c)));
}

int CListCtrl::InsertItem(const LVITEM* item) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, Address(item))); }

int CListCtrl::InsertItem(int index, const std::u16string& text) {
    std::u16string copy = text;
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = copy.data();
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, const std::u16string& text, int image) {
    std::u16string copy = text;
    LVITEM item;
    // LVIF_IMAGE is what makes the control read iImage; the overload without an image leaves that
    // bit out.
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = copy.data();
    item.iImage = image;
    return InsertItem(&item);
}

bool CListCtrl::DeleteItem(int index) { return SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)) != 0; }
bool CListCtrl::DeleteAllItems() { return SendMessage(LVM_DELETEALLITEMS) != 0; }

std::u16string CListCtrl::GetItemText(int index, int subItem) const {
    // Asks again with a larger buffer while the text fills it.
    for (std::size_t capacity = 256;; capacity *= 4) {
        std::vector<char16_t> buffer(capacity);
        LVITEM item;
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(capacity);
        const auto length = static_cast<std::size_t>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(index), Address(&item)));
        // A reply of 254 in a buffer of 256 has room to spare and is accepted; 255 may be a cut
        // text, so the next try uses 1024. Growth stops at 1048576 units, where the text is
        // returned even if it fills the buffer.
        if (length + 1 < capacity || capacity >= (1u << 20))
            return std::u16string(buffer.data(), length);
    }
}

bool CListCtrl::SetItemText(int index, int subItem, const std::u16string& text) {
    std::u16string copy = text;
    LVITEM item;
    item.iSubItem = subItem;
    item.pszText = copy.data();
    return SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), Address(&item)) != 0;
}

bool CListCtrl::GetItem(LVITEM* item) const { return SendMessage(LVM_GETITEM, 0, Address(item)) != 0; }
bool CListCtrl::SetItem(const LVITEM* item) { return SendMessage(LVM_SETITEM, 0, Address(item)) != 0; }

LPARAM CListCtrl::GetItemData(int index) const {
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // An item that cannot be read gives 0, the same as an item whose stored data is 0.
    return GetItem(&item) ? item.lParam : 0;
}

bool CListCtrl::SetItemData(int index, LPARAM data) {
    LVITEM item;
    // With LVIF_PARAM alone in the mask, the item's text, image and state stay as they are.
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = data;
    return SetItem(&item);
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}

// Only the bits set in `mask` change: state 0 with mask LVIS_SELECTED deselects the item and keeps
// its focus. An index of -1 applies the change to all items.
bool CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEM item;
    item.state = state;
    item.stateMask = mask;
    return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), Address(&item)) != 0;
}

// The search begins after `start`, so -1 includes the first item, and -1 comes back when nothing
// matches. Passing each result in again walks through all matches.
int CListCtrl::GetNextItem(int start, UINT flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags)));
}

int CListCtrl::GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }

// Returns -1 when no item lies at the point; `flags` may be null when the caller needs only the
// index.
int CListCtrl::HitTest(POINT at, UINT* flags) const {
    LVHITTESTINFO info;
    info.pt = at;
    const int index = static_cast<int>(SendMessage(LVM_HITTEST, 0, Address(&info)));
    if (flags)
        *flags = info.flags;
    return index;
}

bool CListCtrl::GetItemRect(int index, RECT* rect, int code) const {
    if (!rect)
        return false;
    // The message reads the wanted part of the item from `left` and then overwrites it with the
    // answer, so the code must be stored before sending.
    rect->left = code;
    return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), Address(rect)) != 0;
}

bool CListCtrl::EnsureVisible(int index, bool partialOk) {
    return SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk ? TRUE : FALSE) != 0;
}

int CListCtrl::GetColumnWidth(int column) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

bool CListCtrl::SetColumnWidth(int column, int width) {
    // The width travels in the low 16 bits, so the special width -1 is sent as 0xFFFF, with the
    // high bits clear.
    return SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), static_cast<LPARAM>(static_cast<WORD>(width))) != 0;
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

DWORD CListCtrl::SetExtendedStyle(DWORD styles) {
    // A zero wParam means no mask, so `styles` replaces the whole set. To add one style, combine
    // it with GetExtendedStyle first. The former styles are returned.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(styles)));
}

HIMAGELIST CListCtrl::SetImageList(HIMAGELIST list, int which) {
    // The list that was set before comes back to the caller and is not destroyed here.
    return HIMAGELIST{static_cast<std::uint32_t>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), static_cast<LPARAM>(list.value)))};
}

HIMAGELIST CListCtrl::GetImageList(int which) const {
    return HIMAGELIST{static_cast<std::uint32_t>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)))};
}

COLORREF CListCtrl::SetBkColor(COLORREF colour) {
    return static_cast<COLORREF>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour)));
}

} // namespace ce::ui
