#pragma once
// Image lists: a row of same-sized pictures, each with an optional mask, that list and tree views
// draw beside their items. A list belongs to the process that made it and goes when that process
// ends; a destroyed list, or one another process made, is refused by every call. The shell's system
// lists (platform/shell/ShellFileInfo.h) are shared by every process and outlive any destroy.

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Types.h"

namespace ce {

struct ImageListTag;
using HIMAGELIST = Handle<ImageListTag>;

// ImageList_Create. The colour depth is taken and reported; pictures are kept at 24 bits whatever
// it says. With ILC_MASK each image has a mask and can be drawn transparently.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLORDDB = 0x00FE;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

// ImageList_Draw styles.
inline constexpr UINT ILD_NORMAL = 0x0000;      // over the list's background colour, or masked without one
inline constexpr UINT ILD_TRANSPARENT = 0x0001; // masked whatever the background colour
inline constexpr UINT ILD_BLEND25 = 0x0002;
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50; // mixed half and half with the highlight colour
inline constexpr UINT ILD_MASK = 0x0010;          // the mask alone, black where the image is

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// A list of `cx` x `cy` images. `initial` and `grow` are accepted for the caller's sake; the list
// grows as it needs. Null when a size is not positive.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds as many images as the bitmap is wide (its width divided by cx; at least one), cut or filled
// with black to the list's height. `mask` (1-bit; 1 is transparent) may be null. The first new
// image's index, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The same, with every pixel of colour `maskColour` transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
// Replaces image `index` by the icon, stretched to the list's size, or adds it when `index` is -1.
// The image's index, or -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// Removes image `index`, the later ones moving down; -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
// The number of images; 0 for a bad list.
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour); // answers the previous one
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// Draws image `index` with its top-left at (x, y).
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// A new icon of image `index` (the caller destroys it), or null.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

} // namespace ce
