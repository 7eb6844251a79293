/*
 * Keeps one image-list handle per object and destroys it through DeleteImageList, which the
 * destructor, Create, Attach and move assignment share. Moves and Detach swap in a null handle, so
 * the former holder has nothing left to destroy.
 */
#include "platform/ui/ImageList.h"

#include <utility>

namespace ce::ui {

CImageList::~CImageList() { DeleteImageList(); }

CImageList::CImageList(CImageList&& other) noexcept : m_list(std::exchange(other.m_list, HIMAGELIST{})) {}

CImageList& CImageList::operator=(CImageList&& other) noexcept {
    // Without this test, assigning an object to itself would destroy its own list.
    if (this != &other) {
        DeleteImageList();
        m_list = std::exchange(other.m_list, HIMAGELIST{});
    }
    return *this;
}

bool CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    DeleteImageList();
    m_list = ImageList_Create(cx, cy, flags, initial, grow);
    return static_cast<bool>(m_list);
}

bool CImageList::Attach(HIMAGELIST list) {
    if (!list)
        return false;
    DeleteImageList();
    m_list = list;
    return true;
}

HIMAGELIST CImageList::Detach() { return std::exchange(m_list, HIMAGELIST{}); }

bool CImageList::DeleteImageList() {
    if (!m_list)
        return false;
    ImageList_Destroy(std::exchange(m_list, HIMAGELIST{}));
    return true;
}

} // namespace ce::ui
