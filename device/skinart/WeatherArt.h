#pragma once
// The weather icons, one per condition code, drawn on transparent ground: the pack tool turns their
// alpha into the mask with which the lock screen blends them over whatever lies behind.

#include "device/skinart/ArtKit.h"

namespace travona::skinart {

inline constexpr int kWeatherCodes = 30;
inline constexpr int kWeatherIconSize = 32; // at scale 1

RgbaImage WeatherIcon(int code, int scale, Faces& faces);

} // namespace travona::skinart
