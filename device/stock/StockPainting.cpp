#include "device/stock/StockPainting.h"

#include "platform/user/User.h"

#include <algorithm>

namespace travona::stock {

namespace {
constexpr std::u16string_view kFace = u"Tahoma";
constexpr int kSecondScaleSide = 480;
} // namespace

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

void DrawLabel(ce::HDC dc, const std::u16string& text, ce::RECT box, ce::UINT format, int height, bool bold,
               ce::COLORREF colour) {
    ce::LOGFONT lf{};
    lf.lfHeight = -height;
    lf.lfWeight = bold ? 700 : 400;
    lf.lfQuality = ce::ANTIALIASED_QUALITY;
    std::copy(kFace.begin(), kFace.end(), lf.lfFaceName);
    ce::HFONT font = ce::CreateFontIndirect(&lf);
    ce::HGDIOBJ old = ce::SelectObject(dc, font);
    ce::SetBkMode(dc, ce::TRANSPARENT);
    ce::SetTextColor(dc, colour);
    ce::DrawText(dc, text.c_str(), -1, &box, format);
    ce::SelectObject(dc, old);
    ce::DeleteObject(font);
}

} // namespace travona::stock
