/*
 * Decides whether a stylus press is a tap-and-hold by waiting on the calling thread until the hold
 * time passes or something ends it. Queued stylus messages are looked at but left in place, so the
 * application can still fetch them, and messages sent by other threads are answered during the
 * wait. A completed hold gives GN_CONTEXTMENU as the return value and, unless SHRG_RETURNCMD is
 * set, is also announced through WM_NOTIFY.
 */
#include "platform/shell/Gesture.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/WindowLock.h"

#include <algorithm>
#include <cstdlib>

namespace ce {

namespace {

// A message range that no message falls in: peeking at it answers what other threads sent and
// takes nothing from the queue.
constexpr UINT kNoMessage = WM_APP - 1;

enum class Stylus { Held, Gone };

// Whether a stylus message already queued for the thread ends the hold: a lift, a new touch-down,
// or a move beyond the slop from `down` (screen coordinates). Lock held.
Stylus LookAtQueue(WindowState& wm, Thread& self, POINT down, int slop) {
    for (const auto& posted : wm.QueueOf(self).posted) {
        const MSG& m = posted.msg;
        if (m.message == WM_LBUTTONUP || m.message == WM_LBUTTONDOWN)
            return Stylus::Gone;
        if (m.message != WM_MOUSEMOVE || !wm.Find(m.hwnd))
            continue;
        const RECT where = wm.ScreenRect(m.hwnd);
        // The halves of lParam are signed 16-bit values, hence the cast through short: 0xFFFE
        // becomes -2. With a slop of 8 and a touch at x 100, 108 still holds and 109 ends it.
        const int x = static_cast<short>(LOWORD(static_cast<WPARAM>(m.lParam))) + where.left;
        const int y = static_cast<short>(HIWORD(static_cast<WPARAM>(m.lParam))) + where.top;
        if (std::abs(x - down.x) > slop || std::abs(y - down.y) > slop)
            return Stylus::Gone;
    }
    return Stylus::Held;
}

} // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (!info || info->cbSize < sizeof(SHRGINFO))
        return 0;
    const HWND client = info->hwndClient;
    // The queue watched below is the caller's own, so the window must belong to the calling
    // thread.
    if (!IsWindow(client) || GetWindowThreadProcessId(client, nullptr) != GetCurrentThreadId())
        return 0;
    POINT down = info->ptDown;
    ClientToScreen(client, &down);
    // The shorter side decides, whatever the orientation: 480 by 800 doubles the slop, 320 by 480
    // does not.
    const int slop = kGestureSlop * (std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) >= 480 ? 2 : 1);
    const DWORD hold = (info->dwFlags & SHRG_LONGDELAY) ? kGestureLongHoldMs : kGestureHoldMs;
    Device& device = CurrentDevice();
    Thread& self = CurrentThread();
    // Fixed once before the loop, so waking to answer a sent message does not extend the hold.
    const std::uint64_t deadline = device.clock().Ticks() + hold;
    for (;;) {
        bool answerSends = false;
        {
            WindowLock lock(device);
            WindowState& wm = *lock;
            auto& queue = wm.QueueOf(self);
            bool gone = false;
            const bool woke = device.Block(
                lock.guard(), self,
                [&] {
                    gone = LookAtQueue(wm, self, down, slop) == Stylus::Gone;
                    return gone || !queue.sent.empty() || !wm.Find(client);
                },
                deadline);
            if (!woke)
                break; // held long enough
            if (gone || !wm.Find(client))
                return 0;
            answerSends = true;
        }
        if (answerSends) {
            MSG ignored;
            // Runs after the window lock is released. Without it queue.sent would stay filled and
            // the wait would end at once on every pass.
            PeekMessage(&ignored, HWND{}, kNoMessage, kNoMessage, PM_NOREMOVE);
        }
    }
    if (info->dwFlags & SHRG_RETURNCMD)
        return GN_CONTEXTMENU;
    NMRGINFO note;
    note.hdr.hwndFrom = client;
    note.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(client));
    note.hdr.code = GN_CONTEXTMENU;
    note.ptAction = down;
    const HWND target = (info->dwFlags & SHRG_NOTIFYPARENT) ? GetParent(client) : client;
    // SendMessage returns only after the message is handled, so the note can live on the stack.
    // With SHRG_NOTIFYPARENT and no parent nobody is notified, yet the hold is still returned.
    if (target)
        SendMessage(target, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
    return GN_CONTEXTMENU;
}

} // namespace ce
