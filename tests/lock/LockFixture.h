#pragma once
// A phone with Lockveil on it and a small skin of the test's own: pictures of plain colours at places
// the tests know, so that painting can be checked pixel by pixel.

#include "tests/common/DeviceFixture.h"

#include "platform/gdi/Surface.h"
#include "platform/user/User.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lockveil::testing {

// The test skin on a 240x320 screen (scale 1).
namespace skin {
inline constexpr ce::COLORREF kBackground = ce::RGB(0x20, 0x30, 0x40);          // id 9
inline constexpr ce::COLORREF kLandscapeBackground = ce::RGB(0x40, 0x20, 0x30); // id 309
inline constexpr ce::COLORREF kSeparator = ce::RGB(0x00, 0xFF, 0xFF);           // id 8
inline constexpr ce::COLORREF kLandscapeSeparator = ce::RGB(0xFF, 0x80, 0x00);  // id 308
inline constexpr ce::COLORREF kBatteryFrame = ce::RGB(0x80, 0x80, 0x80);        // id 0
inline constexpr ce::COLORREF kBatteryBar = ce::RGB(0x00, 0xC0, 0x00);          // id 1
inline constexpr ce::COLORREF kSignalIcon = ce::RGB(0xC0, 0xC0, 0xC0);          // id 2
inline constexpr ce::COLORREF kSignalBar = ce::RGB(0xFF, 0xFF, 0x00);           // ids 3 to 7
inline constexpr ce::COLORREF kColon = ce::RGB(0xFF, 0xFF, 0xFF);               // id 20
inline constexpr ce::COLORREF kKnob = ce::RGB(0xF0, 0xA0, 0x00);                // id 25
inline constexpr ce::COLORREF kKnobKey = ce::RGB(0xFF, 0x00, 0xFF);             // its top-left pixel
// Digit pictures, ids 10 to 19.
constexpr ce::COLORREF Digit(int digit) {
    return ce::RGB(0xE0, static_cast<ce::BYTE>(10 + 20 * digit), 0x40);
}

// Element boxes of the portrait layout, as left, top, right, bottom with right and bottom inside.
inline constexpr ce::RECT kBattery{180, 30, 220, 41};
inline constexpr ce::RECT kBatteryText{140, 30, 175, 43};
inline constexpr int kBatteryBarWidth = 6;
inline constexpr ce::RECT kHour1{10, 60, 30, 90};
inline constexpr ce::RECT kHour2{32, 60, 52, 90};
inline constexpr ce::RECT kMinute1{64, 60, 84, 90};
inline constexpr ce::RECT kMinute2{86, 60, 106, 90};
inline constexpr ce::RECT kDay{0, 110, 239, 129};
inline constexpr ce::RECT kEmailText{24, 140, 53, 153};
inline constexpr ce::RECT kSmsText{84, 140, 113, 153};
inline constexpr ce::RECT kMissedText{144, 140, 173, 153};
inline constexpr ce::RECT kFirstLine{0, 100, 239, 103};
inline constexpr ce::RECT kSlideBar{10, 260, 230, 300};
inline constexpr int kKnobWidth = 40;
inline constexpr int kKnobHeight = 41;
inline constexpr int kTravel = kSlideBar.right - kKnobWidth - kSlideBar.left; // 180
// The landscape layout's first separator.
inline constexpr ce::RECT kLandscapeFirstLine{0, 150, 319, 153};
} // namespace skin

class LockFixture : public travona::testing::DeviceFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts Lockveil and runs its clock on to the end of lock-down.
    std::shared_ptr<ce::Process> StartLocked();
    // Starts it and lets it come up, without moving the clock.
    std::shared_ptr<ce::Process> StartProgram();
    // The clock moved on, so that what is due 50 ms later has run.
    void Step(std::uint64_t ms = 50);

    ce::HWND LockWindow();
    bool Visible(ce::HWND window);
    bool LockShown() { return Visible(LockWindow()); }
    ce::HWND Foreground();
    ce::HWND Taskbar();
    ce::LRESULT Send(ce::UINT message, ce::WPARAM wParam = 0, ce::LPARAM lParam = 0);
    // Posts every message to the lock window in one go, so that the lock window finds them all
    // queued at once.
    void PostTogether(const std::vector<ce::MSG>& messages);

    // Drags the knob from its rest place by `distance` and lets go, waiting for what follows.
    void Drag(int distance);
    // Unlocks by a drag one pixel past the travel.
    void Unlock();

    ce::COLORREF Pixel(int x, int y);
    // The screen's pixels in a box (right and bottom outside).
    ce::Surface Region(const ce::RECT& box);
    // What text drawn in the lock screen's way looks like: `text` in a box of that size over `ground`.
    ce::Surface RenderText(const std::u16string& text, int width, int height, ce::COLORREF ground,
                           int fontHeight, int weight, ce::BYTE quality, ce::UINT format,
                           ce::COLORREF colour);

    // The lock window's messages from now on: every message its procedure receives, in order.
    void RecordLockMessages();
    std::vector<ce::MSG> Recorded();

    std::string Log() { return ReadFile(u"\\log.txt"); }

    // The layout files and pack of the test skin; a test may replace a layout before starting.
    void WriteLayout(const std::u16string& name, const std::string& text);
    // The test skin's pack again, the knob with these bytes as its compressed mask.
    void WritePack(std::optional<std::vector<std::uint8_t>> knobMask = std::nullopt);
    static std::string PortraitLayout();

private:
    void WriteSkin();

    std::mutex m_recordLock;
    std::vector<ce::MSG> m_recorded;
};

} // namespace lockveil::testing
