#pragma once
// Taking the shell away while the lock screen shows, and giving it back: full screen without the
// start icon, taskbar, input-panel button and menu bar, and the phone's hardware keys captured for
// the lock window. Every step is best effort; what is missing is skipped.

#include "platform/kernel/Types.h"

#include <array>

namespace lockveil {

// The virtual keys that carry the phone's hardware buttons, in the order they are captured: F18, F6,
// F10, F7, F1, left Windows, Escape, F2, the application keys 1 to 6, F3 and F4.
inline constexpr std::array<ce::UINT, 16> kCapturedKeys = {0x81, 0x75, 0x79, 0x76, 0x70, 0x5B, 0x1B, 0x71,
                                                           0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0x72, 0x73};
// The message the lock window sends itself for each key, as the shell's own key handling expects.
inline constexpr ce::UINT kKeyCaptureMessage = 0x593;
inline constexpr ce::LPARAM kKeyCapturedParam = 0x00030003;
inline constexpr ce::LPARAM kKeyReleasedParam = 3;
// The full-screen request of every activation: hide the taskbar and the input-panel button.
inline constexpr ce::DWORD kActivationFullScreen = 10;

// Full screen for `window`: the shell hides the start icon, the taskbar and the input-panel button,
// the window's menu bar and the taskbar window go, and the window covers the screen.
void GoFullScreen(ce::HWND window);
// The activation's part of full screen: the menu bar hidden again, taskbar and input-panel button.
void HideShellOnActivation(ce::HWND window);
// Shows or hides the shell's taskbar window.
void ShowTaskbar(bool visible);
// Captures the hardware keys for `window`, or releases them.
void CaptureKeys(ce::HWND window, bool capture);

} // namespace lockveil
