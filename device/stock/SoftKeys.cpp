/*
 * Passes a soft key's press on to the foreground window or its menu bar, as a posted key down and
 * key up.
 */
#include "device/stock/SoftKeys.h"

#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

#include <string_view>

namespace travona::stock {

namespace {
constexpr ce::LPARAM kKeyDownBits = 1;
constexpr ce::LPARAM kKeyUpBits = static_cast<ce::LPARAM>(0xC0000001u);
} // namespace

bool IsSoftKey(ce::UINT virtualKey) { return virtualKey == ce::VK_F1 || virtualKey == ce::VK_F2; }

void ForwardSoftKey(ce::UINT virtualKey) {
    const ce::HWND foreground = ce::GetForegroundWindow();
    if (!foreground)
        return;
    char16_t name[32] = {};
    ce::GetClassName(foreground, name, 32);
    // A foreground window that is itself a menu bar takes the key directly; otherwise its bar is
    // looked up, and failing that the window is used.
    ce::HWND target = std::u16string_view(name) == ce::kMenuBarClass ? foreground : ce::SHFindMenuBar(foreground);
    if (!target)
        target = foreground;
    ce::PostMessage(target, ce::WM_KEYDOWN, virtualKey, kKeyDownBits);
    ce::PostMessage(target, ce::WM_KEYUP, virtualKey, kKeyUpBits);
}

} // namespace travona::stock
