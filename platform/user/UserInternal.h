#pragma once
// What the files of the window API share: delivering a message on the window's own thread, posting,
// activation and the surfaces of top-level windows. Everything here is called with the device lock
// held through `guard`; a helper that runs a window procedure lets go of the lock while it runs.

#include "platform/user/WindowState.h"

#include <mutex>
#include <string>

namespace ce::user_detail {

using Guard = std::unique_lock<std::mutex>;

inline std::u16string Text(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

inline RECT ClientRectOf(const Window& w) { return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

// Calls the window's procedure on this, its own, thread, the lock let go meanwhile. `delivery` says
// how the message came, for the spy: sent (its result logged) or taken from the queue.
LRESULT CallOnOwnThread(Guard& guard, WindowState& wm, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                        Delivery delivery = Delivery::Sent);
// Puts a message in the thread's posted queue and wakes it.
void Post(WindowState& wm, Thread& target, const MSG& msg, LPARAM extra = 0);
// A send on the caller's own thread, a post to another, so that it never waits on a busy program.
void Deliver(WindowState& wm, Guard& guard, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Makes `to` the foreground and active window, telling both windows.
void Activate(WindowState& wm, Guard& guard, HWND to);
// When `leaving` was in front, the next visible top-level window takes its place.
void ActivateNextAfter(WindowState& wm, Guard& guard, HWND leaving);

// Gives a top-level window back and front surfaces of its size (new, black) when its size changed.
void ResizeSurface(Window& w);

// DefWindowProc's WM_SETICON and WM_GETICON. Takes the lock itself.
LRESULT DefWindowIconMessage(HWND hwnd, UINT message, WPARAM which, LPARAM icon);

} // namespace ce::user_detail
