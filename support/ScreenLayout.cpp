/*
 * Sorts screens into layout classes and picks the drawing scale by comparing sizes with fixed
 * tables. The two lookups depend only on the numbers given; CurrentLayout and StartupScaleFactor
 * feed them the system metrics read at that moment, and nothing is cached here.
 */
#include "support/ScreenLayout.h"

#include "platform/user/User.h"

#include <array>

namespace support {

namespace {

struct ScreenSize {
    int width;
    int height;
    ScreenLayout layout;
};

// Every size the skins know; sizes match exactly, so any other screen, even one as high as a listed
// one, is Other.
constexpr std::array<ScreenSize, 12> kScreens{{
    {240, 320, ScreenLayout::Portrait},
    {480, 640, ScreenLayout::Portrait},
    {320, 240, ScreenLayout::Landscape},
    {640, 480, ScreenLayout::Landscape},
    {240, 240, ScreenLayout::SmallSquare},
    {480, 480, ScreenLayout::SmallSquare},
    {240, 400, ScreenLayout::TallPortrait},
    {480, 800, ScreenLayout::TallPortrait},
    {320, 320, ScreenLayout::LargeSquare},
    {640, 640, ScreenLayout::LargeSquare},
    {400, 240, ScreenLayout::WideLandscape},
    {800, 480, ScreenLayout::WideLandscape},
}};

constexpr std::array<int, 3> kHighResolutionHeights{480, 640, 800};
constexpr int kHighResolutionScale = 2;

} // namespace

// Width and height are not interchangeable: 240 × 320 is Portrait, 320 × 240 is Landscape, and 800
// × 600 is Other.
ScreenLayout ClassifyScreen(int width, int height) {
    for (const ScreenSize& size : kScreens)
        if (size.width == width && size.height == height)
            return size.layout;
    return ScreenLayout::Other;
}

// Heights match exactly, not by threshold: a screen 600 pixels high gets 1 although 480 gets 2.
int ScaleFactorForHeight(int height) {
    for (int h : kHighResolutionHeights)
        if (h == height)
            return kHighResolutionScale;
    return 1;
}

ScreenLayout CurrentLayout() {
    return ClassifyScreen(ce::GetSystemMetrics(ce::SM_CXSCREEN), ce::GetSystemMetrics(ce::SM_CYSCREEN));
}

int StartupScaleFactor() {
    return ScaleFactorForHeight(ce::GetSystemMetrics(ce::SM_CYSCREEN));
}

} // namespace support
