// Device contexts, objects, bitmaps and colours.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/GdiState.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// Larger pictures are refused rather than risking the host's memory on a bad size.
constexpr int kMaxBitmapSide = 16384;
// The side limits alone are not enough: 16384 by 16384 passes them but would take 768 MiB at three
// bytes per pixel.
constexpr std::size_t kMaxBitmapBytes = std::size_t{256} << 20;
constexpr int kDdbRowAlignmentBits = 16;
constexpr int kLowDpi = 96;
constexpr int kHighDpi = 192;
constexpr int kHighDpiShortSide = 480;

// The sides are checked first, so the stride is computed only for a positive, bounded width and
// the product cannot overflow a 64-bit size. One-bit bitmaps are measured by the 24-bit stride as
// well and so meet the same limit.
bool AcceptableSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           static_cast<std::size_t>(Surface::StrideFor(width)) * static_cast<std::size_t>(height) <=
               kMaxBitmapBytes;
}

HBITMAP AddBitmap(std::shared_ptr<Bitmap> bitmap) {
    return CurrentGdi().Add(std::move(bitmap));
}

HBITMAP MonoBitmap(int width, int height) {
    return AddBitmap(std::make_shared<Bitmap>(std::make_shared<MonoSurface>(width, height)));
}

HBITMAP ColourBitmap(int width, int height) {
    return AddBitmap(
        std::make_shared<Bitmap>(std::make_shared<Surface>(width, height), Bitmap::Kind::Compatible));
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing and the result
// is 0, never a partial structure; in a larger one only the first sizeof(T) bytes are written.
template <class T> int CopyOut(const T& value, int size, void* buffer) {
    if (!buffer)
        return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

} // namespace

HDC CreateCompatibleDC(HDC dc) {
    auto& gdi = CurrentGdi();
    // A null handle is accepted, but a handle that is given must belong to a live DC of this
    // device.
    if (dc && !gdi.Dc(dc))
        return HDC{};
    return gdi.CreateMemoryDC();
}

BOOL DeleteDC(HDC dc) {
    return CurrentGdi().DeleteDC(dc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return CurrentGdi().Select(dc, object);
}

BOOL DeleteObject(HGDIOBJ object) {
    return CurrentGdi().Delete(object) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) {
    return CurrentGdi().Stock(index);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return HGDIOBJ{};
    switch (type) {
    case OBJ_PEN:
        return context->pen().handle;
    case OBJ_BRUSH:
        return context->brush().handle;
    case OBJ_FONT:
        return context->font().handle;
    case OBJ_BITMAP:
        // A bitmap handle is reported only for a memory DC; other DCs give a null handle, the same
        // answer as for an unknown type.
        return context->memory() ? context->bitmap().handle : HGDIOBJ{};
    default:
        return HGDIOBJ{};
    }
}

// The kind of object is found by trying the handle as a bitmap and then as a font. Anything else,
// such as a brush or a pen, gives 0.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    auto& gdi = CurrentGdi();
    if (auto bitmap = gdi.FindBitmap(object)) {
        BITMAP info;
        info.bmWidth = bitmap->width();
        info.bmHeight = bitmap->height();
        info.bmPlanes = 1;
        info.bmBitsPixel = static_cast<WORD>(bitmap->bits_per_pixel());
        if (bitmap->dib_section()) {
            info.bmWidthBytes = bitmap->surface()->stride();
            // This points into the surface itself, not at a copy, so writes through it change the
            // picture. It must not be used once the surface is gone.
            info.bmBits = bitmap->surface()->bits().data();
        } else {
            // Rows of other bitmaps are rounded up to 16 bits. Five pixels of 24 bits are 120
            // bits, and (120 + 15) / 16 * 2 gives 16 bytes; ten pixels of 1 bit give 2 bytes.
            info.bmWidthBytes =
                (info.bmWidth * info.bmBitsPixel + kDdbRowAlignmentBits - 1) / kDdbRowAlignmentBits * 2;
        }
        return CopyOut(info, size, buffer);
    }
    if (auto font = gdi.FindFont(object))
        return CopyOut(font->log_font(), size, buffer);
    return 0;
}

int GetDeviceCaps(HDC dc, int index) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return 0;
    // The DC must be valid, yet the width, height and resolution come from the device settings, so
    // a memory DC reports the screen's and not those of its bitmap.
    const DeviceSettings& screen = CurrentDevice().settings();
    switch (index) {
    case HORZRES:
        return screen.screen_width;
    case VERTRES:
        return screen.screen_height;
    case BITSPIXEL:
        return context->bits_per_pixel();
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        // Using the shorter side makes the answer independent of orientation: 480 by 800 and 800
        // by 480 both give 192, while 240 by 320 gives 96.
        return std::min(screen.screen_width, screen.screen_height) >= kHighDpiShortSide ? kHighDpi : kLowDpi;
    default:
        return 0;
    }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    std::shared_ptr<DeviceContext> context;
    // The condition also fills context. It stays null when no DC was given, and the bitmap then
    // comes out in colour.
    if (dc && !(context = CurrentGdi().Dc(dc)))
        return HBITMAP{};
    // This comes before the size check, which would refuse a zero side. A zero in either direction
    // yields a 1 by 1 monochrome bitmap, while a negative side fails below.
    if (width == 0 || height == 0)
        return MonoBitmap(1, 1);
    if (!AcceptableSize(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HBITMAP{};
    }
    if (context && context->bits_per_pixel() == 1)
        return MonoBitmap(width, height);
    return ColourBitmap(width, height);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width == 0 || height == 0)
        return MonoBitmap(1, 1);
    // Only one plane of 1 or 24 bits is supported; other formats set the last error and give a
    // null handle.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24) || !AcceptableSize(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HBITMAP{};
    }
    const auto* source = static_cast<const BYTE*>(bits);
    if (bitsPerPixel == 1) {
        auto surface = std::make_shared<MonoSurface>(width, height);
        // The block is copied whole, so the caller's bits must have the row layout of MonoSurface
        // and be at least as long as its storage.
        if (source)
            std::memcpy(surface->bytes().data(), source, surface->bytes().size());
        return AddBitmap(std::make_shared<Bitmap>(surface));
    }
    // The initial bits of a device bitmap are top-down, blue-green-red, rows padded to 16 bits.
    auto surface = std::make_shared<Surface>(width, height);
    if (source) {
        // The caller's rows and those of the surface may be padded differently, hence the copy row
        // by row. At a width of 5 each source row takes 16 bytes, of which 15 are copied and the
        // last is padding.
        const int stride = (width * 24 + kDdbRowAlignmentBits - 1) / kDdbRowAlignmentBits * 2;
        for (int y = 0; y < height; ++y)
            std::memcpy(surface->row(y), source + static_cast<std::size_t>(y) * stride,
                        static_cast<std::size_t>(width) * Surface::kBytesPerPixel);
    }
    return AddBitmap(std::make_shared<Bitmap>(surface, Bitmap::Kind::Compatible));
}

namespace {

// Shared by both ways to create a section, which differ only in what the new bits hold. A bad DC
// gives a null handle without setting the last error; a bad header sets it.
HBITMAP NewDIBSection(HDC dc, const BITMAPINFO* info, void** bits, HANDLE section, Surface::Contents contents) {
    // Cleared before any check, so the caller finds null here after each of the failures below.
    if (bits)
        *bits = nullptr;
    auto& gdi = CurrentGdi();
    if (dc && !gdi.Dc(dc))
        return HBITMAP{};
    constexpr DWORD kHeaderSize = sizeof(BITMAPINFOHEADER);
    constexpr WORD kTrueColour = 24;
    // A header larger than BITMAPINFOHEADER is accepted, but only the fields of the basic one are
    // read. A negative height, which asks for top-down rows, is refused by AcceptableSize.
    if (!info || section || info->bmiHeader.biSize < kHeaderSize || info->bmiHeader.biPlanes != 1 ||
        info->bmiHeader.biBitCount != kTrueColour || info->bmiHeader.biCompression != BI_RGB ||
        !AcceptableSize(info->bmiHeader.biWidth, info->bmiHeader.biHeight)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HBITMAP{};
    }
    auto surface = gdi.section_memory().Make(info->bmiHeader.biWidth, info->bmiHeader.biHeight, contents);
    // The caller gets the address of the bits the bitmap draws with. The bitmap holds the surface,
    // so the caller does not free this memory.
    if (bits)
        *bits = surface->bits().data();
    return AddBitmap(std::make_shared<Bitmap>(surface, Bitmap::Kind::DibSection));
}

} // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT /*usage*/, void** bits, HANDLE section,
                         DWORD /*offset*/) {
    return NewDIBSection(dc, info, bits, section, Surface::Contents::Black);
}

HBITMAP CreateDIBSectionToOverwrite(HDC dc, const BITMAPINFO* info, UINT /*usage*/, void** bits) {
    return NewDIBSection(dc, info, bits, HANDLE{}, Surface::Contents::Unset);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return CLR_INVALID;
    const COLORREF previous = context->text_colour();
    context->set_text_colour(colour);
    return previous;
}

COLORREF GetTextColor(HDC dc) {
    auto context = CurrentGdi().Dc(dc);
    return context ? context->text_colour() : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    auto context = CurrentGdi().Dc(dc);
    if (!context)
        return CLR_INVALID;
    const COLORREF previous = context->background_colour();
    context->set_background_colour(colour);
    return previous;
}

COLORREF GetBkColor(HDC dc) {
    auto context = CurrentGdi().Dc(dc);
    return context ? context->background_colour() : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    auto context = CurrentGdi().Dc(dc);
    // The valid modes are 1 and 2, so 0 can stand for failure without being mistaken for a
    // previous mode. An unknown mode leaves the DC as it was.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = context->background_mode();
    context->set_background_mode(mode);
    return previous;
}

int GetBkMode(HDC dc) {
    auto context = CurrentGdi().Dc(dc);
    return context ? context->background_mode() : 0;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return CurrentGdi().Add(std::make_shared<Brush>(Brush::Style::Solid, colour));
}

// The style is mapped to Pen::Style here, and one outside the three known values sets the last
// error and creates nothing. The width is passed on unchecked.
HPEN CreatePen(int style, int width, COLORREF colour) {
    Pen::Style penStyle;
    switch (style) {
    case PS_SOLID:
        penStyle = Pen::Style::Solid;
        break;
    case PS_DASH:
        penStyle = Pen::Style::Dash;
        break;
    case PS_NULL:
        penStyle = Pen::Style::Null;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return HPEN{};
    }
    return CurrentGdi().Add(std::make_shared<Pen>(penStyle, width, colour));
}

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip,
                    std::function<void(const RECT* overwritten)> catchUp) {
    // The surface is passed on as a shared pointer, so the window manager may keep its own
    // reference while the DC exists.
    return CurrentGdi().CreateSurfaceDC(std::move(surface), origin, clip, std::move(catchUp));
}

// Takes a function instead of a surface, so that no surface has to exist yet when the DC is
// created.
HDC CreateScreenDC(std::function<std::shared_ptr<Surface>()> source) {
    return CurrentGdi().CreateLazySurfaceDC(std::move(source));
}

// Does the same as DeleteDC, so a surface DC must be released through one of the two, not both.
BOOL ReleaseSurfaceDC(HDC dc) {
    return DeleteDC(dc);
}

} // namespace ce
