#pragma once
// What the class library's dialogs and property sheets do alike: their modal loop, IDOK and IDCANCEL
// from a button or a soft key, and the soft-key bar brought up with the window it belongs to.

#include "platform/kernel/Types.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <optional>

namespace ce::ui {

// IDOK or IDCANCEL when a WM_COMMAND's wParam carries one from a control or a menu (notification
// code 0 or 1), else nothing.
inline std::optional<int> OkOrCancel(WPARAM wParam) {
    if ((wParam >> 16) > 1)
        return std::nullopt;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == IDOK || id == IDCANCEL)
        return id;
    return std::nullopt;
}

// The soft-key bar is a window of its own above `window`: on activation it comes to the front with it.
inline void RaiseSoftKeyBar(HWND window, WPARAM activateWParam) {
    if ((activateWParam & 0xFFFF) != WA_INACTIVE)
        if (const HWND bar = SHFindMenuBar(window))
            SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The modal loop of a dialog or sheet: messages until `ended()` or until `window` (the caller's own
// handle member, read afresh each turn) is gone, each offered first to the dialog that `dialog()`
// names for IsDialogMessage. False when the program's quit ended it; the quit is passed on to the
// loop outside.
template <class Ended, class DialogWindow>
bool RunModalMessages(const HWND& window, Ended ended, DialogWindow dialog) {
    MSG msg;
    while (!ended() && window) {
        if (!GetMessage(&msg, HWND{}, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        const HWND target = dialog();
        if (!target || !IsDialogMessage(target, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return true;
}

} // namespace ce::ui
