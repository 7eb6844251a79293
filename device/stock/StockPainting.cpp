/*
 * Paints boxes and text with GDI objects that live for one call only. Drawing and measuring get
 * their fonts from the same helper, so a size measured at one height and weight fits text drawn
 * with the same two.
 */
#include "device/stock/StockPainting.h"

#include "platform/user/User.h"

#include <algorithm>

namespace travona::stock {

namespace {
constexpr std::u16string_view kFace = u"Tahoma";
constexpr int kSecondScaleSide = 480;
} // namespace

// Going by the shorter side keeps the scale when the screen is rotated: 480x800 and 800x480 both
// give 2, 240x320 gives 1.
int StockScale() {
    return std::min(ce::GetSystemMetrics(ce::SM_CXSCREEN), ce::GetSystemMetrics(ce::SM_CYSCREEN)) >= kSecondScaleSide
               ? 2
               : 1;
}

void Fill(ce::HDC dc, const ce::RECT& box, ce::COLORREF colour) {
    ce::HBRUSH brush = ce::CreateSolidBrush(colour);
    ce::FillRect(dc, &box, brush);
    ce::DeleteObject(brush);
}

namespace {

ce::HFONT LabelFont(int height, bool bold) {
    ce::LOGFONT lf{};
    // A negative height asks GDI for the character height; a positive one would mean the cell
    // height, leading included.
    lf.lfHeight = -height;
    lf.lfWeight = bold ? 700 : 400;
    lf.lfQuality = ce::ANTIALIASED_QUALITY;
    // The structure starts zeroed, so the six copied characters stay terminated.
    std::copy(kFace.begin(), kFace.end(), lf.lfFaceName);
    return ce::CreateFontIndirect(&lf);
}

} // namespace

void DrawLabel(ce::HDC dc, const std::u16string& text, ce::RECT box, ce::UINT format, int height, bool bold,
               ce::COLORREF colour) {
    ce::HFONT font = LabelFont(height, bold);
    ce::HGDIOBJ old = ce::SelectObject(dc, font);
    ce::SetBkMode(dc, ce::TRANSPARENT);
    ce::SetTextColor(dc, colour);
    ce::DrawText(dc, text.c_str(), -1, &box, format);
    // The font has to leave the device context before it can be deleted.
    ce::SelectObject(dc, old);
    ce::DeleteObject(font);
}

int MeasureLabel(ce::HDC dc, const std::u16string& text, ce::RECT box, ce::UINT format, int height) {
    ce::HFONT font = LabelFont(height, false);
    ce::HGDIOBJ old = ce::SelectObject(dc, font);
    const int measured = ce::DrawText(dc, text.c_str(), -1, &box, format | ce::DT_CALCRECT);
    ce::SelectObject(dc, old);
    ce::DeleteObject(font);
    return measured;
}

int MeasureLabelWidth(ce::HDC dc, const std::u16string& text, int height, bool bold) {
    ce::HFONT font = LabelFont(height, bold);
    ce::HGDIOBJ old = ce::SelectObject(dc, font);
    ce::SIZE size{};
    ce::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ce::SelectObject(dc, old);
    ce::DeleteObject(font);
    return size.cx;
}

} // namespace travona::stock
