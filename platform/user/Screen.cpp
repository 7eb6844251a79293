#include "platform/user/Screen.h"

#include "platform/user/User.h"
#include "platform/user/WindowManager.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {
constexpr WPARAM kRotationSettingChange = 0x3002;
}

Surface ComposeScreen(Device& device) {
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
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

void InjectStylus(Device& device, StylusAction action, POINT screen) {
    HWND target;
    {
        auto& wm = device.service<WindowManager>();
        std::lock_guard guard(device.lock());
        target = wm.capture;
    }
    if (!target)
        target = WindowFromPoint(screen);
    if (!target)
        return;
    if (action == StylusAction::Down) {
        // A tap brings its window's program to the front, as on the phone.
        HWND top;
        {
            auto& wm = device.service<WindowManager>();
            std::lock_guard guard(device.lock());
            top = wm.TopLevelOf(target);
        }
        if (top && GetForegroundWindow() != top)
            SetForegroundWindow(top);
    }
    POINT client = screen;
    ScreenToClient(target, &client);
    const LPARAM where = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    switch (action) {
    case StylusAction::Down:
        PostMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
        break;
    case StylusAction::Move:
        PostMessage(target, WM_MOUSEMOVE, MK_LBUTTON, where);
        break;
    case StylusAction::Up:
        PostMessage(target, WM_LBUTTONUP, 0, where);
        break;
    }
}

void InjectKey(Device& device, UINT virtualKey, bool down) {
    auto& wm = device.service<WindowManager>();
    HWND target;
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    WPARAM wParam = virtualKey;
    LPARAM lParam = down ? 1 : static_cast<LPARAM>(0xC0000001u);
    {
        std::lock_guard guard(device.lock());
        const Window* foreground = wm.Find(wm.foreground);
        // The game API's input mode hands every button to its program's foreground window.
        const bool gameInput = wm.game_input_process != 0 && foreground &&
                               foreground->process_id == wm.game_input_process;
        for (const auto& key : wm.hot_keys) {
            // Hardware buttons arrive with the Windows-key modifier, so a hot key on a button may name it.
            if (key.key != virtualKey || (key.modifiers & ~(MOD_KEYUP | MOD_WIN)) != 0)
                continue;
            if (gameInput && key.hwnd != wm.foreground && !wm.IsDescendant(wm.foreground, key.hwnd))
                continue;
            if (!down && !(key.modifiers & MOD_KEYUP))
                return; // the press went to the hot key; so does its release
            target = key.hwnd;
            message = WM_HOTKEY;
            wParam = static_cast<WPARAM>(key.id);
            lParam = MAKELPARAM(static_cast<WORD>((key.modifiers & MOD_WIN) | (down ? 0 : MOD_KEYUP)),
                                static_cast<WORD>(virtualKey));
            break;
        }
        if (!target)
            target = gameInput ? wm.foreground : (wm.Find(wm.focus) ? wm.focus : wm.foreground);
    }
    if (target)
        PostMessage(target, message, wParam, lParam);
}

void RotateScreen(Device& device, int width, int height) {
    auto& wm = device.service<WindowManager>();
    std::vector<HWND> fullScreen;
    std::vector<HWND> tops;
    {
        std::lock_guard guard(device.lock());
        const int oldWidth = device.settings().screen_width;
        const int oldHeight = device.settings().screen_height;
        for (HWND h : wm.top_levels()) {
            const Window* w = wm.Find(h);
            if (!w)
                continue;
            tops.push_back(h);
            if (w->rect.left <= 0 && w->rect.top <= 0 && w->rect.right >= oldWidth && w->rect.bottom >= oldHeight)
                fullScreen.push_back(h);
        }
        device.settings().screen_width = width;
        device.settings().screen_height = height;
    }
    device.SaveSettings();
    for (HWND h : fullScreen)
        SetWindowPos(h, HWND{}, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND h : tops)
        SendMessage(h, WM_SETTINGCHANGE, kRotationSettingChange, 0);
    InvalidateRect(HWND{}, nullptr, TRUE);
}

// The key press that keybd_event makes reaches the foreground program as hardware keys do.
void keybd_event(BYTE virtualKey, BYTE, DWORD flags, DWORD) {
    InjectKey(CurrentDevice(), virtualKey, (flags & KEYEVENTF_KEYUP) == 0);
}

short GetAsyncKeyState(int) { return 0; }

} // namespace ce
