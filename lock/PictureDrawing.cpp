#include "lock/PictureDrawing.h"

#include "support/SkinImage.h"

#include "platform/gdi/Gdi.h"

namespace lockveil {

void DrawPicture(ce::HDC dc, support::SkinImage* picture, const ce::RECT& box) {
    if (!picture || !picture->has_bitmap())
        return;
    ce::BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, picture->GetDC(), 0, 0,
               ce::SRCCOPY);
}

void DrawKeyed(ce::HDC dc, support::SkinImage* picture, const ce::RECT& box) {
    if (!picture || !picture->has_bitmap())
        return;
    ce::TransparentImage(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, picture->GetDC(),
                         0, 0, picture->width(), picture->height(), TopLeftColour(*picture));
}

ce::COLORREF TopLeftColour(const support::SkinImage& picture) {
    if (!picture.bits() || picture.height() <= 0)
        return 0;
    // Rows lie bottom-up, so the top row is the last one.
    const std::uint8_t* pixel =
        picture.bits() + static_cast<std::ptrdiff_t>(picture.height() - 1) * picture.stride();
    return ce::RGB(pixel[2], pixel[1], pixel[0]);
}

void DrawBoxText(ce::HDC dc, std::u16string_view text, const ce::RECT& box, ce::UINT format,
                 ce::COLORREF colour) {
    ce::SetBkMode(dc, ce::TRANSPARENT);
    ce::SetTextColor(dc, colour);
    ce::RECT r = box;
    ce::DrawText(dc, text.data(), static_cast<int>(text.size()), &r, format);
}

} // namespace lockveil
