// The characters that key presses type: TranslateMessage.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/UserExtras.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <optional>

namespace ce {

namespace {

constexpr UINT kCapsLock = 0x14;

// What the phone's keys type: the control keys their own characters, digits, and letters in small
// letters unless Shift (or Caps Lock, not both) makes them capitals; with Ctrl a letter is its
// control character, as keyboards give them. Other keys type nothing.
std::optional<char16_t> CharacterOf(UINT key) {
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
        return static_cast<char16_t>(key);
    default:
        break;
    }
    if (key >= '0' && key <= '9')
        return static_cast<char16_t>(key);
    if (key < 'A' || key > 'Z')
        return std::nullopt;
    if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0)
        return static_cast<char16_t>(key - 'A' + 1);
    const bool shifted = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    const bool locked = (GetKeyState(static_cast<int>(kCapsLock)) & 1) != 0;
    return static_cast<char16_t>(shifted != locked ? key : key - 'A' + 'a');
}

} // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
        break;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
    const std::optional<char16_t> typed = CharacterOf(static_cast<UINT>(msg->wParam));
    if (!typed)
        return TRUE;
    WindowLock lock;
    auto& queue = lock->QueueOf(CurrentThread());
    // The character is the next message this thread takes, before the key's release that may be
    // queued already, so a window sees the press, its character and then the release. It carries
    // the press's repeat count and flags, and its extra information.
    queue.posted.push_front(
        PostedMessage{MSG{msg->hwnd, WM_CHAR, *typed, msg->lParam, msg->time, msg->pt}, queue.extra_info});
    return TRUE;
}

} // namespace ce
