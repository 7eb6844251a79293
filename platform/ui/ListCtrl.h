#pragma once
// The class library's list control: a CWnd over a list view ("SysListView32"), made by Create or
// taken over from a dialog's control with SubclassDlgItem. The methods send the list view's messages
// (platform/user/CommonControls.h); a derived class that draws its own rows handles the reflected
// WM_DRAWITEM (WM_REFLECT_BASE + WM_DRAWITEM) or overrides OnChildNotify.

#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"
#include "platform/user/CommonControls.h"

#include <string>

namespace ce::ui {

class CListCtrl : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    // A new column; `width` -1 leaves it 0 wide. Answers its index or -1.
    int InsertColumn(int column, const std::u16string& heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    int InsertItem(const LVITEM* item);
    int InsertItem(int index, const std::u16string& text);
    int InsertItem(int index, const std::u16string& text, int image);
    bool DeleteItem(int index);
    bool DeleteAllItems();

    std::u16string GetItemText(int index, int subItem) const;
    bool SetItemText(int index, int subItem, const std::u16string& text);
    bool GetItem(LVITEM* item) const;
    bool SetItem(const LVITEM* item);
    LPARAM GetItemData(int index) const;
    bool SetItemData(int index, LPARAM data);
    UINT GetItemState(int index, UINT mask) const;
    bool SetItemState(int index, UINT state, UINT mask);
    // The next item after `start` (-1: from the first) with every LVNI_* state in `flags`, or -1.
    int GetNextItem(int start, UINT flags) const;
    int GetSelectedCount() const;
    int HitTest(POINT at, UINT* flags = nullptr) const;
    // `code` is LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL.
    bool GetItemRect(int index, RECT* rect, int code) const;
    bool EnsureVisible(int index, bool partialOk);

    int GetColumnWidth(int column) const;
    // `width` may be LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
    bool SetColumnWidth(int column, int width);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD styles); // answers the previous styles
    // `which` is LVSIL_SMALL, LVSIL_NORMAL or LVSIL_STATE; answers the previous list.
    HIMAGELIST SetImageList(HIMAGELIST list, int which);
    HIMAGELIST SetImageList(const CImageList* list, int which) {
        return SetImageList(list ? list->GetSafeHandle() : HIMAGELIST{}, which);
    }
    HIMAGELIST GetImageList(int which) const;
    COLORREF SetBkColor(COLORREF colour);
};

} // namespace ce::ui
