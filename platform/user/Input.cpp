// Input: hot keys, hardware keys and the stylus as the hardware delivers them, keybd_event, and the beep.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/KeyState.h"
#include "platform/user/Screen.h"
#include "platform/user/ShellHotKeys.h"
#include "platform/user/StylusPress.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>
#include <optional>

namespace ce {

using namespace user_detail;

namespace {

// WM_KEYDOWN's and WM_KEYUP's lParam: a repeat count of one, the previous-state bit (30) on a repeat
// and on every release, the transition bit (31) on a release.
constexpr LPARAM kPressBits = 0x00000001;
constexpr LPARAM kRepeatBits = 0x40000001;
constexpr LPARAM kReleaseBits = static_cast<LPARAM>(0xC0000001u);
constexpr short kDownState = static_cast<short>(0x8000);
constexpr short kToggledState = 0x0001;

// `shell` is the kind of hold for the shell's own, nothing for a program's hot key.
BOOL AddHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey, std::optional<ShellHold> shell) {
    const bool yields = shell == ShellHold::BelowPrograms;
    const bool yieldsWhenFreed = shell == ShellHold::UntilFreed;
    WindowLock lock;
    WindowState& wm = *lock;
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    const UINT mods = modifiers & ~MOD_KEYUP;
    for (const auto& k : wm.hot_keys)
        if (!yields && !k.yields && k.key == virtualKey && (k.modifiers & ~MOD_KEYUP) == mods && k.hwnd != hwnd) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    std::erase_if(wm.hot_keys, [&](const auto& k) { return k.hwnd == hwnd && k.id == id; });
    wm.hot_keys.push_back(WindowState::HotKey{hwnd, id, modifiers, virtualKey,
                                              w->thread ? w->thread->id() : 0, yields, yieldsWhenFreed});
    return TRUE;
}

} // namespace

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey) {
    return AddHotKey(hwnd, id, modifiers, virtualKey, std::nullopt);
}

BOOL RegisterShellHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey, ShellHold hold) {
    return AddHotKey(hwnd, id, modifiers, virtualKey, hold);
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    WindowLock lock;
    WindowState& wm = *lock;
    return std::erase_if(wm.hot_keys, [&](const auto& k) { return k.hwnd == hwnd && k.id == id; }) > 0;
}

BOOL MessageBeep(UINT type) {
    WindowLock lock;
    WindowState& wm = *lock;
    wm.beeps.push_back(type);
    return TRUE;
}

namespace {

// A disabled window, or one inside a disabled window, takes no taps: the owner of a modal box or
// dialog stays as it is until the box is answered.
bool TakesInput(const WindowState& wm, HWND hwnd) {
    for (const Window* w = wm.Find(hwnd); w; w = w->is_child() ? wm.Find(w->parent) : nullptr)
        if (!w->enabled)
            return false;
    return true;
}

} // namespace

void InjectStylus(Device& device, StylusAction action, POINT screen) {
    // The stylus is down or up whether or not a window takes the tap.
    if (action == StylusAction::Down)
        device.service<KeyState>().Press(VK_LBUTTON);
    else if (action == StylusAction::Up)
        device.service<KeyState>().Release(VK_LBUTTON);
    StylusPress& press = device.service<StylusPress>();
    HWND target;
    {
        WindowLock lock(device);
        WindowState& wm = *lock;
        target = wm.Find(wm.capture) ? wm.capture : HWND{};
        // The moves and the release of a press go to the window it landed on, wherever the windows
        // went in between: a program answering the touch may reorder them (a dialog's soft-key bar
        // goes under the dialog and back while the front changes), and a release made before it has
        // answered must not land on whatever lay on top for that moment.
        if (!target && action != StylusAction::Down)
            if (const HWND pressed = press.Window(); wm.IsVisibleOnScreen(pressed) && TakesInput(wm, pressed))
                target = pressed;
    }
    if (!target) {
        target = WindowFromPoint(screen);
        if (target && !TakesInput(*WindowLock(device), target))
            target = HWND{};
    }
    if (action == StylusAction::Down)
        press.Begin(target);
    else if (action == StylusAction::Up)
        press.End();
    if (!target)
        return;
    if (action == StylusAction::Down) {
        // A tap brings its window's program to the front, as on the phone.
        HWND top;
        {
            top = WindowLock(device)->TopLevelOf(target);
        }
        // A pop-up that takes no activation (an open drop-down list) leaves the front window in front.
        if (top && GetForegroundWindow() != top && !(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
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

void InjectKey(Device& device, UINT virtualKey, KeyAction action, LPARAM extra) {
    const bool down = action == KeyAction::Down;
    KeyState& keys = device.service<KeyState>();
    // A press of a key already down is its repeat, and says so with the previous-state bit.
    bool repeat = false;
    if (down)
        repeat = keys.Press(virtualKey) == KeyState::KeyWas::Down;
    else
        keys.Release(virtualKey);
    HWND target;
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    WPARAM wParam = virtualKey;
    LPARAM lParam = !down ? kReleaseBits : repeat ? kRepeatBits : kPressBits;
    {
        WindowLock lock(device);
        WindowState& wm = *lock;
        const Window* foreground = wm.Find(wm.foreground());
        // The game API's input mode hands every button to its program's foreground window.
        const bool gameInput = wm.game_input_process != 0 && foreground &&
                               foreground->process_id == wm.game_input_process;
        // A program's hot key on the key goes before the shell's hold on it.
        const WindowState::HotKey* holder = nullptr;
        for (const auto& key : wm.hot_keys) {
            // Hardware buttons arrive with the Windows-key modifier, so a hot key on a button may name it.
            if (key.key != virtualKey || (key.modifiers & ~(MOD_KEYUP | MOD_WIN)) != 0)
                continue;
            if (gameInput && key.hwnd != wm.foreground() && !wm.IsDescendant(wm.foreground(), key.hwnd))
                continue;
            if (!holder || (holder->yields && !key.yields))
                holder = &key;
        }
        if (holder) {
            if (!down && !(holder->modifiers & MOD_KEYUP))
                return; // the press went to the hot key; so does its release
            target = holder->hwnd;
            message = WM_HOTKEY;
            wParam = static_cast<WPARAM>(holder->id);
            lParam = MAKELPARAM(static_cast<WORD>((holder->modifiers & ~MOD_KEYUP) | (down ? 0 : MOD_KEYUP)),
                                static_cast<WORD>(virtualKey));
        }
        if (!target)
            target = gameInput ? wm.foreground() : (wm.Find(wm.focus) ? wm.focus : wm.foreground());
        const Window* w = wm.Find(target);
        if (w && w->thread && !w->thread->state(lock).ended)
            user_detail::Post(wm, *w->thread,
                              MSG{target, message, wParam, lParam, static_cast<DWORD>(device.clock().Ticks()), {}},
                              extra);
    }
}

// The key press that keybd_event makes reaches the foreground program as hardware keys do, with its
// extra information.
void keybd_event(BYTE virtualKey, BYTE, DWORD flags, DWORD extra) {
    InjectKey(CurrentDevice(), virtualKey, (flags & KEYEVENTF_KEYUP) != 0 ? KeyAction::Up : KeyAction::Down,
              static_cast<LPARAM>(extra));
}

// The phone keeps no "pressed since the last call" bit: only the top bit, down or not, says anything.
short GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0)
        return 0;
    return CurrentDevice().service<KeyState>().IsDown(static_cast<UINT>(virtualKey)) ? kDownState : 0;
}

// The device's keys as they are now, with the toggle in the low bit.
short GetKeyState(int virtualKey) {
    if (virtualKey <= 0)
        return 0;
    const KeyState& keys = CurrentDevice().service<KeyState>();
    const auto key = static_cast<UINT>(virtualKey);
    return static_cast<short>((keys.IsDown(key) ? kDownState : 0) |
                              (keys.IsToggled(key) ? kToggledState : 0));
}

} // namespace ce
