#pragma once
// What the phone's display shows: the composed screen while the display is lit, the same picture
// faintly without its backlight, and black while the phone is suspended or runs unattended. The
// viewer and every shot take their picture from here, so they show what a person holding the phone
// would see. A change of the display bumps the screen's version, so a viewer waiting for the next
// picture takes it at once.

#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"

namespace travona {

// How much of each colour shows without the backlight.
inline constexpr int kUnlitNumerator = 1;
inline constexpr int kUnlitDenominator = 4;

ce::Surface ScreenPicture(ce::Device& device);

} // namespace travona
