#pragma once
// The class of the screen's size, by which skins and drawing adapt to the screen, and the scale factor
// by which skin lengths and font heights grow on high-resolution screens.

namespace support {

enum class ScreenLayout : int {
    Portrait = 1000,      // 240x320, 480x640
    Landscape = 1001,     // 320x240, 640x480
    SmallSquare = 1002,   // 240x240, 480x480
    TallPortrait = 1003,  // 240x400, 480x800
    LargeSquare = 1004,   // 320x320, 640x640
    Other = 1005,         // every other size
    WideLandscape = 1006, // 400x240, 800x480
};

ScreenLayout ClassifyScreen(int width, int height);
// 2 for screens 480, 640 or 800 pixels high, else 1. Each listed size and its rotation share it.
int ScaleFactorForHeight(int height);

// The layout of the screen as it is now, read from the system metrics at every call, so it follows
// rotation.
ScreenLayout CurrentLayout();
// The scale factor of the screen as it is now. A program reads it once at start, before it makes any
// window, and keeps it for its life.
int StartupScaleFactor();

} // namespace support
