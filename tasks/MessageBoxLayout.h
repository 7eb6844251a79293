#pragma once
// What a style of the skinned message box gives: its buttons, its icon picture and its sound, and
// where the text, the check-box row and the buttons go in the box. Lengths in pixels at the scale.

#include "platform/gdi/Gdi.h"

#include <string>
#include <string_view>
#include <vector>

namespace taskwarden {

// The platform message box's style bits the box reads.
inline constexpr ce::UINT kBoxButtonsMask = 0x0F;
inline constexpr ce::UINT kBoxIconMask = 0xF0;
inline constexpr ce::UINT kBoxIconError = 0x10;
inline constexpr ce::UINT kBoxIconQuestion = 0x20;
inline constexpr ce::UINT kBoxIconWarning = 0x30;
inline constexpr ce::UINT kBoxIconInformation = 0x40;

struct BoxButtonSpec {
    std::u16string_view label;
    int result = 0;
};
// The buttons for the low four bits of the style, left to right; none for 2 and 3.
std::vector<BoxButtonSpec> ButtonsForStyle(ce::UINT style);
// The picture of the icon pack for the style's icon bits, before the scale's high-resolution step.
int IconImageForStyle(ce::UINT style);
// "success", "warning" or "error".
std::u16string_view SoundKeyForStyle(ce::UINT style);
// On a high-resolution screen every picture is the next one of its pair.
int ScaledImage(int number, int scale);

struct BoxButton {
    ce::RECT rect{};
    int result = 0;
    std::u16string label;
};

struct BoxLayout {
    ce::RECT text{};
    bool singleLine = true;
    ce::RECT checkRow{}; // empty without the do-not-show option
    std::vector<BoxButton> buttons;
    int width = 0;
    int height = 0;
};

struct BoxMetrics {
    int scale = 1;
    int titleHeight = 0;
    int buttonHeight = 0;
    bool checkBox = false;
};

// Measures `text` word-wrapped with the font selected in `dc`.
BoxLayout LayOutBox(ce::HDC dc, std::u16string_view text, ce::UINT style, const BoxMetrics& metrics);

} // namespace taskwarden
