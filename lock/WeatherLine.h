#pragma once
// The weather summary below the clock: the icon of the day's forecast from the skin's weather icon
// pack and the day's minimum and maximum temperature ("18/27"). Its values, "IdIcon", "Min" and
// "Max", are kept outside the suite; an "IdIcon" of 0 or less means there is no forecast, so the text
// stays empty (the picture of that id is still drawn when the pack has one).
//
// Every paint of the line shows the values as they are in the registry, but they are read only when
// the window is made, at every lock-down and whenever one of them changes, as a registry notification
// reports. At each of those reads the weather pack is resolved again and the icon decoded anew at the
// next paint (so a replaced pack or skin index shows), and between them it is decoded once; its blend
// over what lies behind it reuses one bitmap. Reading three values, the skin index and
// a picture and making the blend's bitmap at every paint cost the emulated phone about two frames of
// a 480x800 screen.

#include "lock/LockSkin.h"

#include "platform/kernel/Types.h"
#include "platform/shell/ShellApi.h"
#include "support/SkinImage.h"

#include <array>
#include <optional>
#include <string>

namespace lockveil {

// "IdIcon" when it is missing: no forecast, and no picture either.
inline constexpr ce::LONG kNoWeatherIcon = -1;
// Temperature text: bold, this character height (times the scale factor) on LargeSquare and others.
inline constexpr int kWeatherFontLargeSquare = 13;
inline constexpr int kWeatherFont = 10;

struct WeatherValues {
    ce::LONG icon = kNoWeatherIcon;
    ce::LONG min = 0;
    ce::LONG max = 0;
};

// "Min/Max" when there is a forecast, else empty.
std::u16string WeatherText(const WeatherValues& values);

class WeatherLine {
public:
    explicit WeatherLine(LockSkin& skin);
    ~WeatherLine() { Close(); }
    WeatherLine(const WeatherLine&) = delete;
    WeatherLine& operator=(const WeatherLine&) = delete;

    // Reports every change of the three values to `window` as `message`.
    void Watch(ce::HWND window, ce::UINT message);
    void Close();
    // Reads the three values and lets the next paint resolve the pack and load the icon again.
    void Refresh();
    // Forgets the icon and the pack it came from; the next paint loads them anew.
    void FreeIcon();

    void Draw(ce::HDC dc);
    const WeatherValues& values() const { return m_values; }

private:
    // The icon blended by its mask over what `dc` holds at (x, y); without a usable mask, plainly.
    void DrawIcon(ce::HDC dc, int x, int y);

    LockSkin& m_skin;
    WeatherValues m_values;
    std::array<ce::HREGNOTIFY, 3> m_notifications{};
    std::optional<ce::LONG> m_iconId; // the id the icon was loaded for
    support::SkinImage m_icon;
    // What lies behind the icon, blended with it, the icon's size; made once for each icon.
    support::SkinImage m_ground;
};

} // namespace lockveil
