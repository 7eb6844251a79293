/*
 * Picks the viewer's picture by display state: an off display skips composing and gives a surface
 * of the configured size, and the other states compose the screen.
 */
#include "device/ScreenPicture.h"

#include "platform/services/power/PowerManager.h"
#include "platform/user/Screen.h"

namespace travona {

ce::Surface ScreenPicture(ce::Device& device) {
    const auto display = device.service<ce::PowerManager>().display();
    if (display == ce::PowerManager::Display::Off) {
        const auto& settings = device.settings();
        return ce::Surface(settings.screen_width, settings.screen_height);
    }
    ce::Surface screen = ce::ComposeScreen(device);
    // Scaling runs in place: 200 becomes 200 * 1 / 4 = 50.
    if (display == ce::PowerManager::Display::BacklightOff)
        for (ce::BYTE& byte : screen.bits())
            byte = static_cast<ce::BYTE>(byte * kUnlitNumerator / kUnlitDenominator);
    return screen;
}

} // namespace travona
