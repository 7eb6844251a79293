#pragma once
// The lock screen tests' skin with the parts that come and go: the call panel with its buttons, the
// message panel, the weather icons and the appointment line, each in a plain colour at a place the
// tests know. The phone's own phone program can be started beside the lock screen.

#include "tests/lock/LockFixture.h"

namespace lockveil::testing {

namespace panels {
inline constexpr ce::COLORREF kCallPanel = ce::RGB(0x30, 0x10, 0x50);      // id 26
inline constexpr ce::COLORREF kAnswer = ce::RGB(0x00, 0xA0, 0x00);         // id 27
inline constexpr ce::COLORREF kAnswerPressed = ce::RGB(0x00, 0x60, 0x00);  // id 28
inline constexpr ce::COLORREF kIgnore = ce::RGB(0xA0, 0x00, 0x00);         // id 29
inline constexpr ce::COLORREF kIgnorePressed = ce::RGB(0x60, 0x00, 0x00);  // id 30
inline constexpr ce::COLORREF kMessagePanel = ce::RGB(0x10, 0x40, 0x70);   // id 31
inline constexpr ce::COLORREF kMessageButton = ce::RGB(0xD0, 0xD0, 0x20);  // id 32
inline constexpr ce::COLORREF kMessagePressed = ce::RGB(0x90, 0x90, 0x10); // id 33
inline constexpr ce::COLORREF kKey = ce::RGB(0xFF, 0x00, 0xFF);            // the keyed pictures' top-left
// Weather icons 0, 2 and 3 of the weather pack; it has no other. Icon 3 has a mask: its left half is
// transparent, its right half opaque.
inline constexpr ce::COLORREF kWeatherIcon0 = ce::RGB(0x70, 0x70, 0x70);
inline constexpr ce::COLORREF kWeatherIcon2 = ce::RGB(0xF0, 0xD0, 0x00);
inline constexpr ce::COLORREF kWeatherIcon3 = ce::RGB(0x20, 0x90, 0xE0);

// Boxes as left, top, right, bottom with right and bottom inside, as the layout gives them.
inline constexpr ce::RECT kCallPanelBox{10, 40, 230, 239};
inline constexpr ce::RECT kCallerBox{20, 60, 220, 129};
inline constexpr ce::RECT kAnswerBox{18, 176, 116, 228};
inline constexpr ce::RECT kIgnoreBox{124, 176, 222, 228};
inline constexpr ce::RECT kMessagePanelBox{10, 64, 230, 214};
inline constexpr ce::RECT kMessageTitleBox{20, 112, 220, 135};
inline constexpr ce::RECT kMessageButtonBox{60, 164, 180, 204};
inline constexpr ce::RECT kWeatherIconBox{20, 180, 52, 212};
inline constexpr ce::RECT kWeatherTextBox{60, 188, 159, 205};
inline constexpr ce::RECT kAppointmentTextBox{12, 215, 228, 229};
inline constexpr ce::RECT kAppointmentTimeBox{12, 230, 228, 244};
inline constexpr ce::RECT kDotLineBox{12, 245, 228, 257};
inline constexpr int kWeatherIconSize = 32;

constexpr ce::POINT Centre(const ce::RECT& box) {
    return ce::POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}
} // namespace panels

class PanelFixture : public LockFixture {
protected:
    void SetUp() override;

    // The phone's phone program, as it runs from boot.
    void StartPhone();
    ce::HWND PhoneCallWindow();
    void Tap(ce::POINT point);
    std::string CallState();
    // What `text` drawn in a text box in the lock screen's way (white, over `ground`) looks like; the
    // box's right and bottom edges lie outside, as Region takes them.
    ce::Surface ExpectedText(const std::u16string& text, const ce::RECT& box, ce::COLORREF ground,
                             int fontHeight, int weight, ce::UINT format);
};

} // namespace lockveil::testing
