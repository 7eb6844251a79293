#pragma once
// The class library's image list: owns one HIMAGELIST and destroys it when it goes, unless the list
// was handed over with Detach (to a list view that destroys its own lists, for example). A list the
// object only borrows, such as the shell's system list, is taken with Attach and let go with Detach.

#include "platform/kernel/Types.h"
#include "platform/user/ImageList.h"

namespace ce::ui {

class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    CImageList(CImageList&& other) noexcept;
    CImageList& operator=(CImageList&& other) noexcept;

    // Makes a new list, destroying the one held before. False when the list cannot be made.
    bool Create(int cx, int cy, UINT flags, int initial, int grow);
    // Takes a list to hold (destroying the one held before); false for a null handle.
    bool Attach(HIMAGELIST list);
    // Lets the list go without destroying it.
    HIMAGELIST Detach();
    bool DeleteImageList();

    HIMAGELIST GetSafeHandle() const { return m_list; }
    operator HIMAGELIST() const { return m_list; }

    int Add(HBITMAP image, HBITMAP mask) { return ImageList_Add(m_list, image, mask); }
    int Add(HBITMAP image, COLORREF maskColour) { return ImageList_AddMasked(m_list, image, maskColour); }
    int Add(HICON icon) { return ImageList_AddIcon(m_list, icon); }
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_list, index, icon); }
    bool Remove(int index) { return ImageList_Remove(m_list, index) != FALSE; }
    int GetImageCount() const { return ImageList_GetImageCount(m_list); }
    COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_list, colour); }
    bool Draw(HDC dc, int index, POINT at, UINT style) const {
        return ImageList_Draw(m_list, index, dc, at.x, at.y, style) != FALSE;
    }

private:
    HIMAGELIST m_list;
};

} // namespace ce::ui
