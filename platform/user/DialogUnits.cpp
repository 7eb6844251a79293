// Dialog units: the base units of a font and the conversion of dialog templates to pixels.

#include "platform/gdi/Gdi.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <string_view>

namespace ce {

namespace {

constexpr int kBaseDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kSystemDialogPoints = 8;
constexpr std::u16string_view kSystemDialogFace = u"Tahoma";
constexpr std::u16string_view kAverageSample = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int ScreenDpi() {
    // A memory DC is enough to ask for the resolution, so no window is needed; without a DC, or
    // with a senseless answer, 96 stands in.
    HDC dc = CreateCompatibleDC(HDC{});
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : kBaseDpi;
    if (dc)
        DeleteDC(dc);
    return dpi > 0 ? dpi : kBaseDpi;
}

HFONT SystemDialogFont() {
    LOGFONT lf{};
    lf.lfHeight = FontHeightForPoints(kSystemDialogPoints);
    lf.lfWeight = FW_NORMAL;
    std::copy(kSystemDialogFace.begin(), kSystemDialogFace.end(), lf.lfFaceName);
    // The caller owns the font and must delete it once measuring is done.
    return CreateFontIndirect(&lf);
}

// Base width and height of a font in pixels, measured with the glyphs the font draws.
SIZE BaseUnits(HFONT font) {
    // These equal the divisors in Scale, so if measuring fails, dialog units map one to one to
    // pixels.
    SIZE units{4, 8};
    HDC dc = CreateCompatibleDC(HDC{});
    if (!dc)
        return units;
    // With a null font nothing is selected, and the DC's default font is measured.
    const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ{};
    SIZE extent;
    TEXTMETRIC metrics{};
    if (GetTextExtentPoint32(dc, kAverageSample.data(), static_cast<int>(kAverageSample.size()), &extent) &&
        GetTextMetrics(dc, &metrics)) {
        const LONG count = static_cast<LONG>(kAverageSample.size());
        // Average width rounded to nearest over the 52 letters: an extent of 300 gives (300 + 26)
        // / 52 = 6. At least 1, so scaling never collapses a box to nothing by a zero base.
        units.cx = std::max<LONG>(1, (extent.cx + count / 2) / count);
        units.cy = std::max<LONG>(1, metrics.tmHeight);
    }
    if (old)
        SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

// Each edge is scaled by itself and truncated towards zero. With a base of 6 by 13, x 50 becomes
// 75 and y 14 becomes 22 (182 / 8).
RECT Scale(const RECT& units, SIZE base) {
    auto x = [&](LONG v) { return static_cast<LONG>((static_cast<long long>(v) * base.cx) / 4); };
    auto y = [&](LONG v) { return static_cast<LONG>((static_cast<long long>(v) * base.cy) / 8); };
    return RECT{x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

} // namespace

LONG FontHeightForPoints(int points) {
    // Negative asks for character height without internal leading. Half the divisor is added to
    // round: 8 points at 96 dpi is (768 + 36) / 72 = 11, so -11.
    return -static_cast<LONG>((static_cast<long long>(points) * ScreenDpi() + kPointsPerInch / 2) / kPointsPerInch);
}

LONG GetDialogBaseUnits() {
    const HFONT font = SystemDialogFont();
    const SIZE base = BaseUnits(font);
    if (font)
        DeleteObject(font);
    // Width in the low word, height in the high word.
    return static_cast<LONG>(MAKELPARAM(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}

RECT DialogUnitsToPixels(const RECT& units, HFONT font) {
    if (font)
        return Scale(units, BaseUnits(font));
    const HFONT system = SystemDialogFont();
    const RECT pixels = Scale(units, BaseUnits(system));
    if (system)
        DeleteObject(system);
    return pixels;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect || !IsWindow(dialog))
        return FALSE;
    // The font stays the dialog's and is not deleted here; a null answer makes the conversion use
    // the system dialog font.
    const HFONT font{static_cast<std::uint32_t>(SendMessage(dialog, WM_GETFONT, 0, 0))};
    *rect = DialogUnitsToPixels(*rect, font);
    return TRUE;
}

} // namespace ce
