#pragma once
// The weather summary below the clock, drawn when "ShowWeather" is on.
//
// The weather icon pack and values are not read yet, so the line draws nothing.

#include "platform/kernel/Types.h"

namespace lockveil {

class WeatherLine {
public:
    void Draw(ce::HDC dc);
};

} // namespace lockveil
