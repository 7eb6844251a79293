#pragma once
// The weather summary below the clock: the icon of the day's forecast from the skin's weather icon
// pack and the day's minimum and maximum temperature ("18/27"). Its values, "IdIcon", "Min" and
// "Max", are kept outside the suite and read at every paint of the line, and the icon is loaded from
// the pack each time; an "IdIcon" of 0 or less means there is no forecast, so the text stays empty
// (the picture of that id is still drawn when the pack has one).

#include "lock/LockSkin.h"

#include "platform/kernel/Types.h"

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

    void Draw(ce::HDC dc);
    static WeatherValues Read();

private:
    LockSkin& m_skin;
};

} // namespace lockveil
