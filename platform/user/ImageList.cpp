// The image list calls: each finds the caller's list by its handle and refuses a bad one.

#include "platform/user/ImageList.h"

#include "platform/gdi/GdiState.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/ImageListState.h"

namespace ce {

namespace {

// Every call here except create and destroy reaches its list this way. The shared pointer it hands
// back keeps the list alive for the whole call, even if another thread destroys the handle
// meanwhile.
std::shared_ptr<ImageListData> Lookup(HIMAGELIST list) {
    auto found = CurrentImageLists().Find(list);
    if (!found)
        SetLastError(ERROR_INVALID_HANDLE);
    return found;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) { return CurrentImageLists().Create(cx, cy, flags); }

BOOL ImageList_Destroy(HIMAGELIST list) { return CurrentImageLists().Destroy(list) ? TRUE : FALSE; }

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    const auto found = Lookup(list);
    auto& gdi = CurrentGdi();
    const auto bitmap = gdi.FindBitmap(image);
    const auto maskBitmap = mask ? gdi.FindBitmap(mask) : nullptr;
    // A null mask handle is allowed, but a non-null one that names no bitmap is not. The pointer
    // is null in both cases, so the handle has to be tested with it.
    if (!found || !bitmap || (mask && !maskBitmap))
        return -1;
    return found->AddBitmap(*bitmap, maskBitmap.get(), std::nullopt);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) {
    const auto found = Lookup(list);
    const auto bitmap = CurrentGdi().FindBitmap(image);
    if (!found || !bitmap)
        return -1;
    // The colour takes effect only in a list made with ILC_MASK; otherwise every pixel stays
    // opaque.
    return found->AddBitmap(*bitmap, nullptr, maskColour);
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    const auto found = Lookup(list);
    const auto picture = CurrentGdi().FindIcon(icon);
    if (!found || !picture)
        return -1;
    // The list copies the icon's pixels, so the caller still has the icon to destroy.
    return found->ReplaceWithIcon(index, *picture);
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    const auto found = Lookup(list);
    return found && found->Remove(index) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    const auto found = Lookup(list);
    return found ? found->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    const auto found = Lookup(list);
    // Both pointers are required, and neither is written on failure.
    if (!found || !cx || !cy)
        return FALSE;
    *cx = found->cx();
    *cy = found->cy();
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
    const auto found = Lookup(list);
    // CLR_NONE is also a new list's background, so this answer alone does not tell a bad handle.
    return found ? found->SetBackground(colour) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    const auto found = Lookup(list);
    return found ? found->background() : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    const auto found = Lookup(list);
    const auto context = CurrentGdi().Dc(dc);
    if (!found || !context)
        return FALSE;
    Canvas canvas = context->canvas();
    return found->Draw(index, canvas, x, y, style, controls::kHighlightColour) ? TRUE : FALSE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    const auto found = Lookup(list);
    if (!found)
        return HICON{};
    // IconPictures writes cx by cy pixels without asking the surfaces' size, so both are made to
    // match the list.
    auto mask = std::make_shared<MonoSurface>(found->cx(), found->cy());
    auto colour = std::make_shared<Surface>(found->cx(), found->cy());
    if (!found->IconPictures(index, *mask, *colour))
        return HICON{};
    const POINT centre{found->cx() / 2, found->cy() / 2};
    // The icon gets these freshly filled surfaces and nothing of the list's own, so later changes
    // to the list leave it as it is.
    return CurrentGdi().AddIcon(std::make_shared<Icon>(std::move(mask), std::move(colour), centre, true));
}

} // namespace ce
