#pragma once
// The class library's tree control: a CWnd over a tree view ("SysTreeView32"), made by Create or
// taken over from a dialog's control with SubclassDlgItem. The methods send the tree view's messages
// (platform/user/CommonControls.h); a derived class hears the tree's notifications to its parent
// reflected to itself (WM_REFLECT_BASE + WM_NOTIFY) or overrides OnChildNotify.

#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"
#include "platform/user/CommonControls.h"

#include <string>

namespace ce::ui {

class CTreeCtrl : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
    HTREEITEM InsertItem(const std::u16string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const std::u16string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    UINT GetCount() const;

    bool GetItem(TVITEM* item) const;
    bool SetItem(const TVITEM* item);
    std::u16string GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::u16string& text);
    LPARAM GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, LPARAM data);
    bool ItemHasChildren(HTREEITEM item) const; // children inserted, or the children flag set

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const; // TVGN_*
    HTREEITEM GetRootItem() const { return GetNextItem(HTREEITEM{}, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(HTREEITEM{}, TVGN_CARET); }
    bool SelectItem(HTREEITEM item);
    bool Expand(HTREEITEM item, UINT code); // TVE_*
    bool EnsureVisible(HTREEITEM item);

    // `which` is TVSIL_NORMAL or TVSIL_STATE; answers the previous list.
    HIMAGELIST SetImageList(HIMAGELIST list, int which);
    HIMAGELIST SetImageList(const CImageList* list, int which) {
        return SetImageList(list ? list->GetSafeHandle() : HIMAGELIST{}, which);
    }
    HIMAGELIST GetImageList(int which) const;
};

} // namespace ce::ui
