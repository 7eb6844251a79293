/*
 * Builds the screen picture from the top-level windows' front surfaces, and changes the screen
 * size. Both work from the window state under the window lock. Composition keeps the lock until
 * the picture is done, while rotation only collects handles and stores the new size under it, then
 * resizes and notifies the windows after letting go.
 */
#include "platform/user/Screen.h"

#include "platform/user/User.h"
#include "platform/user/WindowLock.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {
constexpr WPARAM kRotationSettingChange = 0x3002;
}

Surface ComposeScreen(Device& device) {
    WindowLock lock(device);
    WindowState& wm = *lock;
    const int width = device.settings().screen_width;
    const int height = device.settings().screen_height;
    Surface screen(width, height);
    wm.CountComposition();
    const auto& tops = wm.top_levels();
    // Bottom of the z-order first, so higher windows cover lower ones.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const Window* w = wm.Find(*it);
        if (!w || !w->visible() || !w->front)
            continue;
        const Surface& from = *w->front;
        // Clips to the screen. A surface 100 wide at left -10 gives x0 = 0 and x1 = 90, and
        // copying starts 10 pixels into its row.
        const int x0 = std::max(0, static_cast<int>(w->rect.left));
        const int x1 = std::min(width, static_cast<int>(w->rect.left) + from.width());
        if (x1 <= x0)
            continue;
        for (int y = std::max(0, static_cast<int>(w->rect.top));
             y < std::min(height, static_cast<int>(w->rect.top) + from.height()); ++y) {
            const BYTE* src = from.row(y - w->rect.top) + (x0 - w->rect.left) * Surface::kBytesPerPixel;
            std::memcpy(screen.row(y) + x0 * Surface::kBytesPerPixel, src,
                        static_cast<std::size_t>(x1 - x0) * Surface::kBytesPerPixel);
        }
    }
    return screen;
}

void RotateScreen(Device& device, int width, int height) {
    std::vector<HWND> fullScreen;
    std::vector<HWND> tops;
    {
        WindowLock lock(device);
        WindowState& wm = *lock;
        const int oldWidth = device.settings().screen_width;
        const int oldHeight = device.settings().screen_height;
        // Handles are collected, not window pointers, because windows may change or vanish once
        // the lock is released.
        for (HWND h : wm.top_levels()) {
            const Window* w = wm.Find(h);
            if (!w)
                continue;
            tops.push_back(h);
            // Tested against the old size, so this must come before the settings change. Windows
            // reaching past the screen edges count as well.
            if (w->rect.left <= 0 && w->rect.top <= 0 && w->rect.right >= oldWidth && w->rect.bottom >= oldHeight)
                fullScreen.push_back(h);
        }
        device.settings().screen_width = width;
        device.settings().screen_height = height;
    }
    device.SaveSettings();
    // Full-screen windows are resized before the messages go out, so handlers find them at the new
    // size.
    for (HWND h : fullScreen)
        SetWindowPos(h, HWND{}, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND h : tops)
        SendMessage(h, WM_SETTINGCHANGE, kRotationSettingChange, 0);
    InvalidateRect(HWND{}, nullptr, TRUE);
}

} // namespace ce
