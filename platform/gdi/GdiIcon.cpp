// Icons.

#include "platform/gdi/Blit.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/RasterOp.h"

#include <algorithm>

namespace ce {

namespace {

// Used by DrawIconEx for a width or height of 0 when DI_DEFAULTSIZE is set; without that flag a 0
// takes the icon's own size instead.
constexpr int kDefaultIconSize = 32;

// An icon draws the same whatever colours the DC has: its 1-bit pictures are black and white.
constexpr ColourRules kIconRules{0x000000, 0xFFFFFF, 0xFFFFFF};

std::shared_ptr<MonoSurface> MonoCopy(const Bitmap& bitmap) {
    // A monochrome bitmap is copied bit for bit. A colour one is reduced by an exact test against
    // white, so 0xFFFFFF gives 1 while even 0xFEFEFE gives 0.
    if (bitmap.mono())
        return std::make_shared<MonoSurface>(*bitmap.mono_surface());
    const Surface& source = *bitmap.surface();
    auto copy = std::make_shared<MonoSurface>(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            copy->set_bit(x, y, source.pixel(x, y) == kIconRules.source_background);
    return copy;
}

// The colour picture at the mask's size: cut off or filled with black where the sizes differ.
std::shared_ptr<Surface> ColourCopy(const Bitmap& bitmap, int width, int height) {
    auto copy = std::make_shared<Surface>(width, height);
    const int w = std::min(width, bitmap.width());
    const int h = std::min(height, bitmap.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            copy->set_pixel(x, y,
                            bitmap.mono() ? (bitmap.mono_surface()->bit(x, y) ? kIconRules.mono_one
                                                                              : kIconRules.mono_zero)
                                          : bitmap.surface()->pixel(x, y));
    return copy;
}

} // namespace

// Builds the icon from copies of both pictures, so the caller still owns the bitmaps it passed in
// and may change or delete them afterwards.
HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info)
        return HICON{};
    auto& gdi = CurrentGdi();
    auto mask = gdi.FindBitmap(info->hbmMask);
    std::shared_ptr<Bitmap> colour;
    // A null hbmColor means a monochrome icon, but a handle that names no bitmap fails the call
    // rather than passing for one.
    if (info->hbmColor && !(colour = gdi.FindBitmap(info->hbmColor)))
        return HICON{};
    // Without a colour picture the mask holds two pictures of equal height, so it needs at least
    // two rows to leave a height of 1 after halving.
    if (!mask || (!colour && mask->height() < 2))
        return HICON{};
    auto maskCopy = MonoCopy(*mask);
    auto colourCopy = colour ? ColourCopy(*colour, mask->width(), mask->height()) : nullptr;
    // A 32 x 64 mask without colour gives a height of 32, and so a centre of (16, 16).
    const int height = colour ? mask->height() : mask->height() / 2;
    // An icon's hot spot is its centre; a cursor keeps the one it was given.
    const POINT hotspot = info->fIcon
                              ? POINT{mask->width() / 2, height / 2}
                              : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return gdi.AddIcon(
        std::make_shared<Icon>(std::move(maskCopy), std::move(colourCopy), hotspot, info->fIcon != 0));
}

BOOL DestroyIcon(HICON icon) {
    return CurrentGdi().DestroyIcon(icon) ? TRUE : FALSE;
}

// On failure nothing is written to info. On success the bitmaps are new copies under new handles,
// so the caller has to delete them, and drawing on them leaves the icon as it was.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    auto& gdi = CurrentGdi();
    auto found = gdi.FindIcon(icon);
    if (!found || !info)
        return FALSE;
    info->fIcon = found->is_icon() ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(found->hotspot().x);
    info->yHotspot = static_cast<DWORD>(found->hotspot().y);
    info->hbmMask = gdi.Add(std::make_shared<Bitmap>(std::make_shared<MonoSurface>(*found->mask())));
    info->hbmColor = found->colour()
                         ? gdi.Add(std::make_shared<Bitmap>(std::make_shared<Surface>(*found->colour()),
                                                            Bitmap::Kind::Compatible))
                         : HBITMAP{};
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, HBRUSH{}, DI_NORMAL);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags) {
    auto& gdi = CurrentGdi();
    auto context = gdi.Dc(dc);
    auto found = gdi.FindIcon(icon);
    if (!context || !found)
        return FALSE;
    const bool defaultSize = (flags & DI_DEFAULTSIZE) != 0;
    // Width and height are settled separately: 0 by 48 keeps 48 and replaces only the width.
    if (width == 0)
        width = defaultSize ? kDefaultIconSize : found->width();
    if (height == 0)
        height = defaultSize ? kDefaultIconSize : found->height();
    Canvas canvas = context->canvas();
    // The background has to be filled before the mask is applied, because SRCAND lets it show
    // through where the mask is white.
    if (auto brush = gdi.FindBrush(flickerFree); brush && brush->paints())
        canvas.Fill(RECT{x, y, x + width, y + height}, brush->colour());

    BlitParams params{x, y, width, height, 0, 0, found->width(), found->height()};
    params.rules = kIconRules;
    // AND with the mask keeps the destination under white and clears it to 0 under black. The XOR
    // below then puts the picture into the cleared pixels: 0 ^ 0x0000FF gives 0x0000FF. Where the
    // mask is white, a black picture pixel leaves the destination alone and a white one inverts
    // it, 0x123456 becoming 0xEDCBA9.
    if (flags & DI_MASK) {
        const Canvas mask = found->mask_canvas();
        params.rop = RopCode(SRCAND);
        Blit(canvas, &mask, params);
    }
    if (flags & DI_IMAGE) {
        const Canvas image = found->image_canvas();
        // XOR relies on the mask having cleared the pixels first, so without DI_MASK the picture
        // is copied as it is.
        params.rop = RopCode((flags & DI_MASK) ? SRCINVERT : SRCCOPY);
        Blit(canvas, &image, params);
    }
    return TRUE;
}

} // namespace ce
