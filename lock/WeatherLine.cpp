#include "lock/WeatherLine.h"

#include "lock/Elements.h"
#include "lock/FontHeights.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"
#include "shared/WeatherContract.h"
#include "support/RegistryKey.h"
#include "support/SkinImage.h"

#include "platform/gdi/Gdi.h"

#include <string>

namespace lockveil {

namespace {

constexpr ce::COLORREF kTextColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::UINT kCentredText = ce::DT_CENTER | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;
constexpr std::u16string_view kWeatherPackKey = u"Weather";

std::u16string Decimal(ce::LONG value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

ce::LONG ReadSigned(const support::RegistryKey& key, const char16_t* name, ce::LONG whenMissing) {
    ce::DWORD bits = static_cast<ce::DWORD>(whenMissing);
    key.ReadDword(name, bits);
    return static_cast<ce::LONG>(bits);
}

} // namespace

std::u16string WeatherText(const WeatherValues& values) {
    if (values.icon <= 0)
        return {};
    return Decimal(values.min) + u"/" + Decimal(values.max);
}

WeatherLine::WeatherLine(LockSkin& skin) : m_skin(skin) {}

WeatherValues WeatherLine::Read() {
    const support::RegistryKey key(travona::kLumideskWeatherKey);
    return WeatherValues{ReadSigned(key, travona::kIdIconValue, kNoWeatherIcon),
                         ReadSigned(key, travona::kMinValue, 0), ReadSigned(key, travona::kMaxValue, 0)};
}

void WeatherLine::Draw(ce::HDC dc) {
    const WeatherValues values = Read();
    {
        support::SkinImage icon;
        if (icon.LoadFromPack(m_skin.files().ResolveSkinFile(kWeatherPackKey, u""), values.icon)) {
            const ce::RECT& box = m_skin[ELEMENT_WEATHER_ICON];
            icon.DrawBlended(dc, box.left, box.top, true);
        }
    }
    const SkinFont font(dc, LayoutFontHeight(kWeatherFontLargeSquare, kWeatherFont, m_skin.scale()),
                        ce::FW_BOLD, ce::DEFAULT_QUALITY);
    DrawBoxText(dc, WeatherText(values), m_skin[ELEMENT_WEATHER_TEXT], kCentredText, kTextColour);
}

} // namespace lockveil
