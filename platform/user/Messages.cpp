// Messages and the per-thread queues: sending between threads, posting, the order in which
// GetMessage hands them out, dispatching and the default procedure.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace ce {

using namespace user_detail;

namespace {

constexpr int kMaxSendDepth = 64; // nested cross-thread sends beyond this answer 0

// Both ends of the range are included, and 0 to 0 means no range at all. A null filter takes every
// window's messages and also those posted to the thread, which have no window; a set filter passes
// those over.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
    if (filter && m.hwnd != filter)
        return false;
    if (min == 0 && max == 0)
        return true;
    return m.message >= min && m.message <= max;
}

// Runs the messages that other threads have sent to this one, replying to each. Lock held on entry
// and on return; released while a procedure runs. The last reply's wake-up is owed on return
// (Device::WakeOnRelease): the caller's next Block or the end of its WindowLock passes it on.
void HandleSentMessages(Guard& guard, WindowState& wm, Thread& self) {
    auto& q = wm.QueueOf(self);
    while (!q.sent.empty()) {
        auto sent = q.sent.front();
        // Taken off the queue before the lock is released: the procedure may send or fetch
        // messages itself, which comes back into this function and must not find the same entry
        // again.
        q.sent.pop_front();
        const Window* w = wm.Find(sent->hwnd);
        // Copied while the lock is held, since the window may be destroyed once it is released. A
        // window already gone leaves this empty, and the sender still gets its reply, 0, instead
        // of waiting for good.
        WNDPROC proc = w ? w->proc : WNDPROC{};
        const MessageSpy::Marks spied = w && wm.spy.active() ? wm.spy.Record(wm, wm.device().clock().Ticks(), sent->hwnd,
                                                                              sent->message, sent->wParam, sent->lParam,
                                                                              Delivery::Sent)
                                                             : MessageSpy::Marks{};
        // Saved and put back rather than cleared, because this loop can run inside a procedure
        // that is itself answering a sent message.
        const bool wasInSend = q.in_send_message;
        q.in_send_message = true;
        guard.unlock();
        wm.device().PassWakes(self); // the reply to the previous message
        LRESULT result = 0;
        try {
            if (proc)
                result = proc(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        } catch (...) {
            // A procedure that throws still marks its message done and wakes the sender, which
            // would otherwise keep waiting for a reply.
            guard.lock();
            q.in_send_message = wasInSend;
            sent->done = true;
            if (sent->sender)
                wm.device().Wake(*sent->sender);
            throw;
        }
        guard.lock();
        if (!spied.empty())
            wm.spy.Answer(spied, result);
        q.in_send_message = wasInSend;
        // Stored before the lock is let go, together with done, so a sender that sees done reads
        // the finished result.
        sent->result = result;
        sent->done = true;
        // The sender wakes once this thread lets go of the lock, which it does next either to run
        // another procedure, to block or to return.
        if (sent->sender)
            wm.device().WakeOnRelease(self, *sent->sender);
    }
}

// The next window of this thread whose paint is due: one that waits for WM_PAINT, is on screen and
// whose parent does not wait too, so parents paint before their children.
HWND NextPaint(WindowState& wm, Thread& self, HWND filter) {
    auto& pending = wm.QueueOf(self).paint_pending;
    // Entries that are hidden or have nothing to update are passed over but left in the list, so a
    // hidden window that still has an update becomes due again once it is shown.
    for (HWND h : pending) {
        const Window* w = wm.Find(h);
        if (!w || !w->update || !wm.IsVisibleOnScreen(h))
            continue;
        if (filter && h != filter)
            continue;
        // With a filter the parent's turn is not awaited: the filter would never let the parent's
        // paint through, so the child would be held back by something this call cannot return.
        if (filter || !wm.ParentPaintDue(h))
            return h;
    }
    return HWND{};
}

bool HasPaint(WindowState& wm, Thread& self) { return static_cast<bool>(NextPaint(wm, self, HWND{})); }

enum class Removal : bool { Keep, Remove };
enum class Waiting : bool { ReturnAtOnce, UntilOne };

// Looks for a message in a fixed order: sent messages are run first, then posted ones, quit, paint
// and timers are tried in turn. The lock is held except while a sent message's procedure runs or
// the thread blocks, so after either the queue may have changed.
bool NextMessage(MSG* msg, HWND filter, UINT min, UINT max, Removal removal, Waiting waiting) {
    const bool remove = removal == Removal::Remove;
    WindowLock lock;
    Thread& self = CurrentThread();
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Device& device = lock.device();
    auto& q = wm.QueueOf(self);
    for (;;) {
        HandleSentMessages(guard, wm, self);
        // The first match in posting order wins; messages that the filter passes over keep their
        // places for a later call.
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (Matches(it->msg, filter, min, max)) {
                *msg = it->msg;
                if (remove) {
                    // Recorded only when the message is really taken, so a look without removal
                    // leaves what GetMessageExtraInfo answers unchanged. It is read before the
                    // erase, which ends the entry's life.
                    q.extra_info = it->extra;
                    q.posted.erase(it);
                }
                return true;
            }
        }
        // Messages made here carry no extra information.
        if (remove)
            q.extra_info = 0;
        // Quit is a flag looked at after the posted messages, so matching ones are handed out
        // before it, even those posted after PostQuitMessage. Neither the window filter nor the
        // range holds it back.
        if (q.quit) {
            *msg = MSG{HWND{}, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, GetTickCount(), {}};
            if (remove)
                q.quit = false;
            return true;
        }
        if (min == 0 || (WM_PAINT >= min && WM_PAINT <= max)) {
            // Nothing is removed here even when removal is asked for. The window stays due until
            // its update is cleared, by BeginPaint or ValidateRect for example, so a program that
            // ignores WM_PAINT is given it again.
            if (HWND h = NextPaint(wm, self, filter)) {
                *msg = MSG{h, WM_PAINT, 0, 0, GetTickCount(), {}};
                return true;
            }
        }
        const std::uint64_t now = device.clock().Ticks();
        std::optional<std::uint64_t> nextTimer;
        if (min == 0 || (WM_TIMER >= min && WM_TIMER <= max)) {
            for (auto& timer : q.timers) {
                if (filter && timer.hwnd != filter)
                    continue;
                // The first due timer in list order is taken, not the one longest overdue.
                if (timer.due <= now) {
                    *msg = MSG{timer.hwnd, WM_TIMER, timer.id, 0, static_cast<DWORD>(now), {}};
                    if (remove) {
                        // Counted from now, not from the missed due time, so late ticks fold into
                        // one: a timer with period 100, due at 1000 and seen at 1350, gives one
                        // message and is next due at 1450.
                        timer.due = now + timer.period;
                        // Rotate so that timers due together take turns.
                        auto it = std::find_if(q.timers.begin(), q.timers.end(),
                                               [&](const ThreadTimer& t) { return &t == &timer; });
                        // Moves just this timer to the end: A, B, C becomes B, C, A. The reference
                        // then names another timer, so the loop must be left straight after.
                        std::rotate(it, it + 1, q.timers.end());
                    }
                    return true;
                }
                if (!nextTimer || timer.due < *nextTimer)
                    nextTimer = timer.due;
            }
        }
        // Sent messages have been run by now, so even a call that finds nothing may have called
        // window procedures.
        if (waiting == Waiting::ReturnAtOnce)
            return false;
        // Sleeps until the test holds or the earliest timer seen above falls due; without one
        // there is no deadline. The outcome is not used, because the loop starts again and looks
        // at every source in its proper order.
        device.Block(
            guard, self,
            [&] {
                if (!q.sent.empty() || q.quit)
                    return true;
                for (const auto& m : q.posted)
                    if (Matches(m.msg, filter, min, max))
                        return true;
                if (HasPaint(wm, self))
                    return true;
                for (const auto& t : q.timers)
                    if (t.due <= device.clock().Ticks() && (!filter || t.hwnd == filter))
                        return true;
                return false;
            },
            nextTimer);
    }
}

} // namespace

namespace user_detail {

// The lock must be held by the caller. The message is queued before the wake-up, so the woken
// thread's test finds it.
void Post(WindowState& wm, Thread& target, const MSG& msg, LPARAM extra) {
    wm.QueueOf(target).posted.push_back(PostedMessage{msg, extra});
    wm.device().Wake(target);
}

} // namespace user_detail

namespace user_detail {

// Lock held on entry and on return, but released while the procedure runs. The procedure may
// destroy the window, so a caller must look it up again before using it afterwards.
LRESULT CallOnOwnThread(Guard& guard, WindowState& wm, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                        Delivery delivery) {
    Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    WNDPROC proc = w->proc;
    if (!wm.spy.active()) {
        guard.unlock();
        LRESULT r = proc ? proc(hwnd, message, wParam, lParam) : 0;
        guard.lock();
        return r;
    }
    const MessageSpy::Marks spied =
        wm.spy.Record(wm, wm.device().clock().Ticks(), hwnd, message, wParam, lParam, delivery);
    guard.unlock();
    LRESULT r = proc ? proc(hwnd, message, wParam, lParam) : 0;
    guard.lock();
    // Only a sent message has an answer worth logging; a posted one's entry keeps no result.
    if (!spied.empty() && delivery == Delivery::Sent)
        wm.spy.Answer(spied, r);
    return r;
}

} // namespace user_detail

LRESULT CallWindowProc(const WNDPROC& procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    // Painting nothing still has a purpose: BeginPaint clears the update, or WM_PAINT would be
    // handed out over and over. It also has the background erased if that is pending.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // Both are copied out under the lock so that the drawing can be done without it and
        // without touching the window, which may be gone by then.
        HBRUSH brush;
        RECT client;
        {
            WindowLock lock;
            WindowState& wm = *lock;
            const Window* w = wm.Find(hwnd);
            if (!w)
                return 0;
            brush = w->window_class->info.hbrBackground;
            client = ClientRectOf(*w);
        }
        // Answering 0 makes BeginPaint set fErase, which tells the program that the background was
        // not erased.
        if (!brush)
            return 0;
        FillRect(HDC{static_cast<std::uint32_t>(wParam)}, &client, brush);
        return 1;
    }
    case WM_SETTEXT: {
        WindowLock lock;
        WindowState& wm = *lock;
        Window* w = wm.Find(hwnd);
        if (!w)
            return FALSE;
        w->title = Text(reinterpret_cast<LPCWSTR>(lParam));
        wm.ScreenChanged();
        return TRUE;
    }
    case WM_CANCELMODE:
        // Whatever the window was tracking ends: the stylus is let go, as a change of front asks.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_GETTEXT:
        return GetWindowText(hwnd, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLength(hwnd);
    case WM_SETICON:
    case WM_GETICON:
        return DefWindowIconMessage(hwnd, message, wParam, lParam);
    default:
        return 0;
    }
}

// Takes one of three ways: a broadcast sends to each top-level window in turn, a window of this
// thread has its procedure called directly, and one of another thread gets an entry in that
// thread's queue while this thread waits for the reply. Every way that cannot deliver answers 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowLock lock;
    Thread& self = CurrentThread();
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Device& device = lock.device();
    if (hwnd == HWND_BROADCAST) {
        // A copy, because the lock is dropped while the procedures run and they may create or
        // destroy windows. A window gone before its turn simply answers 0.
        std::vector<HWND> tops = wm.top_levels();
        guard.unlock();
        for (HWND h : tops)
            SendMessage(h, message, wParam, lParam);
        return 0;
    }
    Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    if (w->thread == &self)
        return CallOnOwnThread(guard, wm, hwnd, message, wParam, lParam);
    Thread* target = w->thread;
    // A thread that has ended would never reply, and the wait below has no time limit.
    if (!target || target->state(lock).ended)
        return 0;
    auto& mine = wm.QueueOf(self);
    // Counts the sends this thread is still waiting on. Two threads whose procedures keep sending
    // to each other nest one level deeper each time; with 64 waiting here, the next send answers 0
    // at once instead of going deeper.
    if (mine.send_depth >= kMaxSendDepth)
        return 0;
    // Shared between this call and the receiver's queue, since either may let go of it first: this
    // call can end by an exception while the receiver still holds the entry.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = &self;
    wm.QueueOf(*target).sent.push_back(sent);
    // Handed straight to the receiver, which wakes once this thread has blocked and let go of the lock.
    device.WakeOnRelease(self, *target);
    ++mine.send_depth;
    try {
        // While it waits for the reply the sender still answers what is sent to it, so two threads
        // that send to each other both get through.
        for (;;) {
            device.Block(guard, self, [&] { return sent->done || !mine.sent.empty(); }, std::nullopt);
            if (sent->done)
                break;
            HandleSentMessages(guard, wm, self);
        }
    } catch (...) {
        // The receiver may still run the message later; without a sender it has no thread to wake,
        // and this one may be gone by then.
        sent->sender = nullptr;
        --mine.send_depth;
        throw;
    }
    --mine.send_depth;
    return sent->result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowLock lock;
    WindowState& wm = *lock;
    Device& device = lock.device();
    if (hwnd == HWND_BROADCAST) {
        // Posting runs no procedure, so the lock is kept and the list can be walked without a
        // copy. The call answers TRUE whether or not any window took the message.
        for (HWND h : wm.top_levels())
            if (Window* w = wm.Find(h); w && w->thread)
                Post(wm, *w->thread, MSG{h, message, wParam, lParam, GetTickCount(), {}});
        return TRUE;
    }
    Window* w = wm.Find(hwnd);
    if (!w || !w->thread || w->thread->state(lock).ended) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Post(wm, *w->thread, MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(device.clock().Ticks()), {}});
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto processes = CurrentDevice().Processes(); // takes the lock itself
    WindowLock lock;
    WindowState& wm = *lock;
    Device& device = lock.device();
    for (const auto& process : processes)
        for (const auto& thread : process->state(lock).threads)
            if (thread->id() == threadId && !thread->state(lock).ended) {
                // The message carries no window, so DispatchMessage passes it over with 0 and the
                // receiving loop has to handle it itself.
                Post(wm, *thread, MSG{HWND{}, message, wParam, lParam, static_cast<DWORD>(device.clock().Ticks()), {}});
                return TRUE;
            }
    return FALSE;
}

void PostQuitMessage(int exitCode) {
    WindowLock lock;
    WindowState& wm = *lock;
    auto& q = wm.QueueOf(CurrentThread());
    // Set on the calling thread's own queue, so there is no other thread to wake. A second call
    // before the quit is taken only replaces the exit code.
    q.quit = true;
    q.quit_code = exitCode;
}

// The message itself is tested, so a WM_QUIT that was posted like any other message also ends the
// loop.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    NextMessage(msg, hwnd, filterMin, filterMax, Removal::Remove, Waiting::UntilOne);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

// With PM_REMOVE a quit is used up here, so a program that peeks must act on WM_QUIT itself; a
// later GetMessage will not report it again.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    return NextMessage(msg, hwnd, filterMin, filterMax,
                       (removeFlags & PM_REMOVE) != 0 ? Removal::Remove : Removal::Keep, Waiting::ReturnAtOnce) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    // Only a timer can be dispatched without a window, since it may have a procedure of its own.
    if (!msg->hwnd && msg->message != WM_TIMER)
        return 0;
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    if (msg->message == WM_TIMER) {
        auto& q = wm.QueueOf(CurrentThread());
        // The timer is looked up again because it may have been stopped since the message was
        // fetched. One without a procedure, or no longer there, goes to the window as an ordinary
        // WM_TIMER.
        for (const auto& timer : q.timers)
            if (timer.hwnd == msg->hwnd && timer.id == msg->wParam && timer.proc) {
                // Copied because the procedure runs without the lock and may stop its own timer,
                // which would destroy the stored one during the call.
                auto proc = timer.proc;
                guard.unlock();
                proc(msg->hwnd, WM_TIMER, timer.id, msg->time);
                return 0;
            }
    }
    Window* w = wm.Find(msg->hwnd);
    if (!w)
        return 0;
    // A window's procedure runs on the thread that owns it, so another thread's window is reached
    // by sending. SendMessage takes the lock itself, hence the release first.
    if (w->thread != &CurrentThread()) {
        guard.unlock();
        return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    return CallOnOwnThread(guard, wm, msg->hwnd, msg->message, msg->wParam, msg->lParam, Delivery::Posted);
}

BOOL InSendMessage() {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.QueueOf(CurrentThread()).in_send_message;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD) {
    WindowLock lock;
    Thread& self = CurrentThread();
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Device& device = lock.device();
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        // The objects are held for the whole wait, so a handle closed meanwhile does not end their
        // life. One unusable handle fails the call before it waits.
        auto object = device.Object(handles[i]);
        if (!object || !object->IsWaitable())
            return WAIT_FAILED;
        objects.push_back(std::move(object));
    }
    auto& q = wm.QueueOf(self);
    DWORD result = WAIT_TIMEOUT;
    // Sets the result as it tests. Objects come before input and the lowest index wins: with two
    // handles the answers are WAIT_OBJECT_0 and WAIT_OBJECT_0 + 1 for them and WAIT_OBJECT_0 + 2
    // for input.
    auto ready = [&] {
        for (DWORD i = 0; i < objects.size(); ++i)
            if (objects[i]->IsSignaled(self, lock)) {
                result = WAIT_OBJECT_0 + i;
                return true;
            }
        if (!q.sent.empty() || !q.posted.empty() || q.quit || HasPaint(wm, self)) {
            result = WAIT_OBJECT_0 + count;
            return true;
        }
        for (const auto& t : q.timers)
            if (t.due <= device.clock().Ticks()) {
                result = WAIT_OBJECT_0 + count;
                return true;
            }
        return false;
    };
    std::optional<std::uint64_t> deadline;
    if (milliseconds != INFINITE)
        deadline = device.clock().Ticks() + milliseconds;
    // A timer falling due counts as input, so the wait must not sleep past the earliest one, even
    // when the caller set no limit.
    for (const auto& t : q.timers)
        if (!deadline || t.due < *deadline)
            deadline = t.due;
    (void)waitAll;
    // When the deadline passes, one more test tells a due timer from a real timeout. A wait of 500
    // begun at 1000 with a timer due at 1200 stops at 1200 and reports input; with no timer it
    // stops at 1500 and the result stays WAIT_TIMEOUT.
    if (!device.Block(guard, self, ready, deadline))
        ready();
    // Input is reported as WAIT_OBJECT_0 + count, which lies just past the objects, so this index
    // stays within the list.
    if (result < WAIT_OBJECT_0 + count)
        TakeForWaiter(self, objects[result - WAIT_OBJECT_0], lock);
    return result;
}

} // namespace ce
