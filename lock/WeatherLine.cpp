/*
 * Shows a weather icon and a temperature text from cached registry values. Watch asks for a
 * message on each change, Refresh rereads the values and drops the icon, and Draw loads the icon
 * when the cached id no longer matches, then paints the icon and the text. Watch reads nothing
 * itself, so Refresh has to run before the first values show.
 */
#include "lock/WeatherLine.h"

#include "lock/Elements.h"
#include "lock/FontHeights.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"
#include "shared/WeatherContract.h"
#include "support/MaskBlend.h"
#include "support/RegistryKey.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Strings.h"

#include <string>

namespace lockveil {

namespace {

constexpr ce::COLORREF kTextColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::UINT kCentredText = ce::DT_CENTER | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;
constexpr std::u16string_view kWeatherPackKey = u"Weather";
constexpr std::array<const char16_t*, 3> kValueNames = {travona::kIdIconValue, travona::kMinValue,
                                                        travona::kMaxValue};

// The default travels through the unsigned variable and back, so a missing value relies on the
// read leaving `bits` alone: -1 goes in as 0xFFFFFFFF and comes out as -1.
ce::LONG ReadSigned(const support::RegistryKey& key, const char16_t* name, ce::LONG whenMissing) {
    ce::DWORD bits = static_cast<ce::DWORD>(whenMissing);
    key.ReadDword(name, bits);
    return static_cast<ce::LONG>(bits);
}

} // namespace

std::u16string WeatherText(const WeatherValues& values) {
    if (values.icon <= 0)
        return {};
    return ce::DecimalText(values.min) + u"/" + ce::DecimalText(values.max);
}

WeatherLine::WeatherLine(LockSkin& skin) : m_skin(skin) {}

void WeatherLine::Watch(ce::HWND window, ce::UINT message) {
    // Closes the handles of an earlier window first, since the loop below overwrites their slots.
    Close();
    for (std::size_t i = 0; i < kValueNames.size(); ++i) {
        ce::HREGNOTIFY handle;
        if (ce::RegistryNotifyWindow(ce::HKEY_CURRENT_USER, travona::kLumideskWeatherKey, kValueNames[i],
                                     window, message, 0, nullptr, &handle) == ce::ERROR_SUCCESS)
            m_notifications[i] = handle;
    }
}

void WeatherLine::Close() {
    for (ce::HREGNOTIFY& handle : m_notifications) {
        if (handle)
            ce::RegistryCloseNotification(handle);
        handle = ce::HREGNOTIFY{};
    }
}

void WeatherLine::Refresh() {
    const support::RegistryKey key(travona::kLumideskWeatherKey);
    m_values = WeatherValues{ReadSigned(key, travona::kIdIconValue, kNoWeatherIcon),
                             ReadSigned(key, travona::kMinValue, 0), ReadSigned(key, travona::kMaxValue, 0)};
    // The skin index or the pack may have been replaced since the icon was loaded: the next paint
    // resolves the pack and loads the icon anew.
    FreeIcon();
}

void WeatherLine::FreeIcon() {
    m_icon = support::SkinImage();
    m_ground = support::SkinImage();
    // An empty id differs from every number, -1 included, so the next Draw always takes the
    // loading branch.
    m_iconId.reset();
}

void WeatherLine::Draw(ce::HDC dc) {
    if (m_iconId != m_values.icon) {
        const std::u16string pack = m_skin.files().ResolveSkinFile(kWeatherPackKey, u"");
        m_icon = support::SkinImage();
        m_ground = support::SkinImage();
        // A negative id loads nothing.
        m_icon.LoadFromPack(pack, m_values.icon);
        // Recorded even when nothing was loaded, so a missing picture is not looked up again at
        // each paint, only after FreeIcon or a new id.
        m_iconId = m_values.icon;
    }
    if (m_icon.has_bitmap()) {
        const ce::RECT& box = m_skin[ELEMENT_WEATHER_ICON];
        DrawIcon(dc, box.left, box.top);
    }
    // Has to stay alive until the text is drawn, as its destructor takes the font out of the DC.
    const SkinFont font(dc, LayoutFontHeight(kWeatherFontLargeSquare, kWeatherFont, m_skin.scale()),
                        ce::FW_BOLD, ce::DEFAULT_QUALITY);
    DrawBoxText(dc, WeatherText(m_values), m_skin[ELEMENT_WEATHER_TEXT], kCentredText, kTextColour);
}

void WeatherLine::DrawIcon(ce::HDC dc, int x, int y) {
    const int width = m_icon.width();
    const int height = m_icon.height();
    // Blending needs one mask entry per pixel: a 40x30 icon needs 1200, and with fewer it is drawn
    // without the mask.
    if (m_icon.mask().size() < static_cast<std::size_t>(width) * height) {
        m_icon.Draw(dc, x, y);
        return;
    }
    if (!m_ground.has_bitmap() && !m_ground.CreateBlank(width, height))
        return;
    const ce::HDC ground = m_ground.GetDC();
    if (!ground)
        return;
    // Copied afresh at each paint, because the bitmap still holds the last blend and blending over
    // that would lay the icon on twice.
    ce::BitBlt(ground, 0, 0, width, height, dc, x, y, ce::SRCCOPY);
    support::BlendWithMask({m_ground.bits(), width, height, m_ground.stride()},
                           {m_icon.bits(), width, height, m_icon.stride()}, m_icon.mask());
    ce::BitBlt(dc, x, y, width, height, ground, 0, 0, ce::SRCCOPY);
}

} // namespace lockveil
