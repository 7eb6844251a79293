/*
 * Carries out the Win32 window and message calls over the WindowManager, which holds the windows,
 * their stacking order, focus, capture, hot keys and one queue per thread. State is read and
 * changed under the device lock, which is released before a window procedure runs, because
 * procedures call back into these same functions. A Window pointer therefore does not outlast such
 * a call and is looked up again by handle. Messages travel two ways: a send calls the procedure
 * directly or parks the caller until the owning thread replies, while a post joins a queue that
 * NextMessage drains. Paint, timer and quit messages are not queued but made from flags and lists
 * when a thread asks for a message.
 */
#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/WindowManager.h"

#include <algorithm>

namespace ce {

namespace {

constexpr int kMaxSendDepth = 64; // nested cross-thread sends beyond this answer 0

using Guard = std::unique_lock<std::mutex>;

// A null string becomes an empty one, so a null title is stored as empty and a null class name is
// looked up as an empty name.
std::u16string Text(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// The client area is the whole window moved to the origin, since no frame is subtracted: a window
// at {10, 20, 110, 70} gives {0, 0, 100, 50}.
RECT ClientRectOf(const Window& w) { return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

// A null filter accepts every window and a range of 0 to 0 every message; otherwise both ends of
// the range are included. Messages posted to a thread carry no window, so they get through a null
// filter alone.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
    if (filter && m.hwnd != filter)
        return false;
    if (min == 0 && max == 0)
        return true;
    return m.message >= min && m.message <= max;
}

// Runs the messages that other threads have sent to this one, replying to each. Lock held on entry
// and on return; released while a procedure runs.
void HandleSentMessages(Guard& guard, WindowManager& wm, Thread& self) {
    auto& q = wm.QueueOf(self);
    while (!q.sent.empty()) {
        // The entry is shared with the waiting sender. It leaves the queue before the procedure
        // runs, because the procedure may send in turn and come back into this loop.
        auto sent = q.sent.front();
        q.sent.pop_front();
        // The window is looked up now rather than at send time, as it may have been destroyed in
        // between. In that case the reply is 0 and the sender is still released.
        const Window* w = wm.Find(sent->hwnd);
        // A copy, because the window and its procedure may change or go once the lock is released.
        WNDPROC proc = w ? w->proc : WNDPROC{};
        // Saved and put back rather than cleared: a nested run of this loop must leave the flag
        // set for the outer message that is still being handled.
        const bool wasInSend = q.in_send_message;
        q.in_send_message = true;
        guard.unlock();
        LRESULT result = 0;
        try {
            if (proc)
                result = proc(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        } catch (...) {
            // An exception must still mark the message done, or the sender would wait for a reply
            // that cannot come.
            guard.lock();
            q.in_send_message = wasInSend;
            sent->done = true;
            if (sent->sender)
                wm.device().Wake(*sent->sender);
            throw;
        }
        guard.lock();
        q.in_send_message = wasInSend;
        sent->result = result;
        sent->done = true;
        // SendMessage clears the sender when it leaves its wait by an exception, so there may be
        // nobody to wake.
        if (sent->sender)
            wm.device().Wake(*sent->sender);
    }
}

// Needs the lock held. The wake makes a target blocked in NextMessage test its wait condition
// again.
void Post(WindowManager& wm, Thread& target, const MSG& msg) {
    wm.QueueOf(target).posted.push_back(msg);
    wm.device().Wake(target);
}

// The next window of this thread whose paint is due: one that waits for WM_PAINT, is on screen and
// whose parent does not wait too, so parents paint before their children.
HWND NextPaint(WindowManager& wm, Thread& self, HWND filter) {
    auto& pending = wm.QueueOf(self).paint_pending;
    for (HWND h : pending) {
        const Window* w = wm.Find(h);
        // Windows that are gone, have nothing to paint or are hidden are passed over but stay in
        // the list, so a hidden window's paint can come up once it is shown.
        if (!w || !w->update || !wm.IsVisibleOnScreen(h))
            continue;
        if (filter && h != filter)
            continue;
        bool parentPending = false;
        // Climbs through all the ancestors, not just the direct parent: a grandparent waiting for
        // paint also holds back its grandchild. The climb ends at the first window that is not a
        // child.
        for (const Window* p = w->is_child() ? wm.Find(w->parent) : nullptr; p;
             p = p->is_child() ? wm.Find(p->parent) : nullptr)
            if (p->update && std::find(pending.begin(), pending.end(), p->handle) != pending.end())
                parentPending = true;
        // A caller that filters for one window gets its paint even while an ancestor waits, since
        // the ancestor's paint would not pass that filter and the child could wait for good.
        if (!parentPending || filter)
            return h;
    }
    return HWND{};
}

bool HasPaint(WindowManager& wm, Thread& self) { return static_cast<bool>(NextPaint(wm, self, HWND{})); }

// Finds the next message in a fixed order: sent messages are run first, then come matching posted
// messages, quit, paint and timers. With nothing found it returns false, or blocks and starts over
// when wait is set. Without remove the message is left in place for the next call.
bool NextMessage(MSG* msg, HWND filter, UINT min, UINT max, bool remove, bool wait) {
    Device& device = CurrentDevice();
    Thread& self = CurrentThread();
    WindowManager& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    auto& q = wm.QueueOf(self);
    for (;;) {
        // Must come before the walk over the posted messages, because it releases the lock while
        // procedures run and the queue may change meanwhile.
        HandleSentMessages(guard, wm, self);
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (Matches(*it, filter, min, max)) {
                *msg = *it;
                // Erasing invalidates the iterator, which is harmless because the function returns
                // at once.
                if (remove)
                    q.posted.erase(it);
                return true;
            }
        }
        // Quit comes after the matching posted messages, so a program still receives what was
        // queued before it ends. The window and range filters do not hold it back.
        if (q.quit) {
            *msg = MSG{HWND{}, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, GetTickCount(), {}};
            if (remove)
                q.quit = false;
            return true;
        }
        if (min == 0 || (WM_PAINT >= min && WM_PAINT <= max)) {
            // The paint is not taken off the list here, even with remove set. It comes back until
            // BeginPaint or ValidateRect clears the window's update area.
            if (HWND h = NextPaint(wm, self, filter)) {
                *msg = MSG{h, WM_PAINT, 0, 0, GetTickCount(), {}};
                return true;
            }
        }
        const std::uint64_t now = device.clock().Ticks();
        // The earliest due time among the timers that pass the filter but are not due yet; it
        // becomes the deadline of the wait below and stays empty without such a timer.
        std::optional<std::uint64_t> nextTimer;
        if (min == 0 || (WM_TIMER >= min && WM_TIMER <= max)) {
            for (auto& timer : q.timers) {
                if (filter && timer.hwnd != filter)
                    continue;
                if (timer.due <= now) {
                    *msg = MSG{timer.hwnd, WM_TIMER, timer.id, 0, static_cast<DWORD>(now), {}};
                    if (remove) {
                        // Counted from now and not from the old due time, so missed ticks merge
                        // into one: with a period of 100, a timer due at 1000 but seen at 1350
                        // fires once and is next due at 1450.
                        timer.due = now + timer.period;
                        // Rotate so that timers due together take turns.
                        auto it = std::find_if(q.timers.begin(), q.timers.end(),
                                               [&](const ThreadTimer& t) { return &t == &timer; });
                        // The message was filled in beforehand because after this the reference
                        // names another timer: when A fires, [A, B, C] becomes [B, C, A].
                        std::rotate(it, it + 1, q.timers.end());
                    }
                    return true;
                }
                if (!nextTimer || timer.due < *nextTimer)
                    nextTimer = timer.due;
            }
        }
        if (!wait)
            return false;
        device.Block(
            guard, self,
            [&] {
                // A sent message yields nothing to return, but it has to end the wait so that the
                // loop turns and answers the sender.
                if (!q.sent.empty() || q.quit)
                    return true;
                for (const auto& m : q.posted)
                    if (Matches(m, filter, min, max))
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

void SendActivation(WindowManager& wm, Guard& guard, HWND from, HWND to);

// Changes the active and foreground window, telling both windows. Lock held.
void Activate(WindowManager& wm, Guard& guard, HWND to) {
    const HWND from = wm.foreground;
    // Activating the window that is already in front sends no second WM_ACTIVATE and leaves the
    // stacking order alone.
    if (from == to)
        return;
    // Set before the messages go out, so that a procedure handling WM_ACTIVATE already sees the
    // new foreground window.
    wm.foreground = to;
    wm.active = to;
    if (wm.Find(to))
        wm.PlaceTopLevel(to, HWND_TOP);
    // The lock may be released in here, so callers must not go on using a Window pointer they
    // fetched before.
    SendActivation(wm, guard, from, to);
}

// WM_ACTIVATE goes to each window on its own thread: a send on the caller's own thread, a post to
// another, so that activation never waits on a busy program.
void Deliver(WindowManager& wm, Guard& guard, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = wm.Find(hwnd);
    if (!w)
        return;
    if (w->thread == &CurrentThread()) {
        // Copied before the lock goes, since the procedure may replace itself or destroy its
        // window while it runs.
        WNDPROC proc = w->proc;
        guard.unlock();
        proc(hwnd, message, wParam, lParam);
        guard.lock();
    } else if (w->thread) {
        Post(wm, *w->thread, MSG{hwnd, message, wParam, lParam, 0, {}});
    }
}

void SendActivation(WindowManager& wm, Guard& guard, HWND from, HWND to) {
    // The window losing activation hears first, and each message carries the other window's handle
    // in lParam. A null handle on either side is skipped.
    if (from)
        Deliver(wm, guard, from, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(to.value));
    if (to)
        Deliver(wm, guard, to, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(from.value));
}

void ActivateNextAfter(WindowManager& wm, Guard& guard, HWND leaving) {
    // Nothing moves when the leaving window held neither the foreground nor the active place.
    if (wm.foreground != leaving && wm.active != leaving)
        return;
    HWND next;
    // Takes the first visible window from the front of the stacking order. If there is none, both
    // places end up empty and no WM_ACTIVATE is sent.
    for (HWND h : wm.top_levels())
        if (h != leaving)
            if (const Window* w = wm.Find(h); w && w->visible()) {
                next = h;
                break;
            }
    wm.foreground = HWND{};
    wm.active = HWND{};
    if (next) {
        // Set directly rather than through Activate, so the stacking order stays as it is.
        wm.foreground = next;
        wm.active = next;
        SendActivation(wm, guard, leaving, next);
    }
}

// Gives a top-level window surfaces of its own size, at least 1 by 1. Children have none, since
// WindowDC draws them into the surface of their top-level window. A change of size brings new
// surfaces without the old picture, so the window has to be painted again.
void ResizeSurface(Window& w) {
    if (w.is_child())
        return;
    const int width = std::max(1, static_cast<int>(w.rect.right - w.rect.left));
    const int height = std::max(1, static_cast<int>(w.rect.bottom - w.rect.top));
    if (!w.surface || w.surface->width() != width || w.surface->height() != height) {
        w.surface = std::make_shared<Surface>(width, height);
        w.front = std::make_shared<Surface>(width, height);
    }
}

// Calls the procedure directly on the current thread with the lock released, and takes the lock
// again before returning. Any Window pointer the caller holds may be stale afterwards and must be
// fetched again with Find. A window that is gone, or has no procedure, answers 0.
LRESULT CallOnOwnThread(Guard& guard, WindowManager& wm, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    WNDPROC proc = w->proc;
    guard.unlock();
    LRESULT r = proc ? proc(hwnd, message, wParam, lParam) : 0;
    guard.lock();
    return r;
}

} // namespace

// A class belongs to the process that registers it: lookups pass the process id along with the
// name. Zero from AddClass is reported as a class that already exists.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName)
        return 0;
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    ATOM atom = wm.AddClass(*wc, CurrentProcess().id());
    if (!atom)
        SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
    return atom;
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.RemoveClass(Text(className), CurrentProcess().id());
}

// With a null wc the call just tells whether the class exists for this process.
BOOL GetClassInfo(HINSTANCE, LPCWSTR className, WNDCLASS* wc) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    auto c = wm.FindClass(Text(className), CurrentProcess().id());
    if (!c)
        return FALSE;
    if (wc)
        *wc = c->info;
    return TRUE;
}

// Builds the window hidden, sends it WM_CREATE and WM_SIZE, and shows it last if the style asks
// for that. Class and parent are checked before anything is created, so those failures leave
// nothing to undo.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    auto cls = wm.FindClass(Text(className), CurrentProcess().id());
    if (!cls) {
        SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
        return HWND{};
    }
    const bool child = (style & WS_CHILD) != 0;
    // A child cannot exist without a living parent. For other windows the same argument names the
    // owner and is not checked.
    if (child && !wm.Find(parent)) {
        SetLastError(1406); // ERROR_TLW_WITH_WSCHILD
        return HWND{};
    }
    const int screenW = device.settings().screen_width;
    const int screenH = device.settings().screen_height;
    // The default in x decides for both coordinates, so whatever was given as y is dropped.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    // The default in width likewise decides the height too: a top-level window fills the screen
    // and a child starts at 0 by 0.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : screenW;
        height = child ? 0 : screenH;
    }
    Window w;
    w.window_class = cls;
    w.title = Text(windowName);
    // Visibility is held back until ShowWindow. With the bit already set, ShowWindow would see no
    // change and skip WM_SHOWWINDOW and the first paint.
    w.style = style & ~WS_VISIBLE;
    w.ex_style = exStyle;
    w.rect = RECT{x, y, x + width, y + height};
    w.parent = child ? parent : HWND{};
    w.owner = child ? HWND{} : parent;
    w.thread = &CurrentThread();
    w.process_id = CurrentProcess().id();
    w.proc = cls->info.lpfnWndProc;
    // For a child the menu argument carries its control id, the one GetDlgItem searches for.
    w.id = child ? static_cast<LONG>(menu.value) : 0;
    // One LONG more than the whole division gives, so that leftover bytes have room. With a LONG
    // of 4 bytes, 10 extra bytes give 10 / 4 + 1 = 3 slots, and 0 or a negative count gives 1.
    w.extra.assign(static_cast<std::size_t>(std::max(0, cls->info.cbWndExtra)) / sizeof(LONG) + 1, 0);
    ResizeSurface(w);
    const HWND hwnd = wm.NewWindow(std::move(w));

    // Lives on this stack and points at the caller's strings, so a procedure may use it during
    // WM_CREATE but must not keep the pointer. Position and size are those after the defaults were
    // replaced.
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    const LRESULT created = CallOnOwnThread(guard, wm, hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    // The procedure can refuse creation with -1, or may already have destroyed the window itself.
    // DestroyWindow takes the lock, so it is released first, and a handle that is already gone
    // does no harm there.
    if (created == -1 || !wm.Find(hwnd)) {
        guard.unlock();
        DestroyWindow(hwnd);
        return HWND{};
    }
    CallOnOwnThread(guard, wm, hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    // ShowWindow locks for itself, and the mutex cannot be taken twice by one thread.
    guard.unlock();
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    // Noted now, because the pointer may be stale once activation or WM_DESTROY has released the
    // lock.
    const bool wasVisible = w->visible();
    const bool topLevel = !w->is_child();
    const HWND parent = w->parent;
    // Done while the window still exists, so that it can be told it lost activation.
    if (topLevel)
        ActivateNextAfter(wm, guard, hwnd);
    // WM_DESTROY reaches the window first, then its children, each on its own thread.
    for (HWND h : wm.Subtree(hwnd)) {
        Window* d = wm.Find(h);
        // An earlier WM_DESTROY handler may already have destroyed this one.
        if (!d)
            continue;
        if (d->thread == &CurrentThread()) {
            CallOnOwnThread(guard, wm, h, WM_DESTROY, 0, 0);
        } else if (d->thread) {
            // SendMessage takes the lock itself and waits for the other thread to handle the
            // message.
            guard.unlock();
            SendMessage(h, WM_DESTROY, 0, 0);
            guard.lock();
        }
    }
    // Comes after the WM_DESTROY round, so handlers can still use the handles of the window and
    // its children.
    wm.Unlink(hwnd);
    // The parent shows through where a visible child was, so it is erased and repainted with its
    // children.
    if (wasVisible && parent && wm.Find(parent))
        wm.Invalidate(parent, nullptr, true, true);
    if (wasVisible && topLevel)
        for (HWND h : wm.top_levels())
            if (wm.Find(h) && wm.Find(h)->visible())
                wm.Invalidate(h, nullptr, false, true);
    guard.unlock();
    wm.FlushGraveyard();
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked; FALSE also stands
// for an unknown window.
BOOL ShowWindow(HWND hwnd, int command) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    const bool wasVisible = w->visible();
    // Minimizing is treated as hiding. SW_SHOWNA shows a window without bringing it to the front.
    const bool show = command != SW_HIDE && command != SW_MINIMIZE;
    const bool activate = command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE;
    // Without a change of visibility no message or repaint follows, though showing a visible
    // top-level window can still activate it.
    if (show == wasVisible) {
        if (show && activate && !w->is_child())
            Activate(wm, guard, hwnd);
        return wasVisible ? TRUE : FALSE;
    }
    // Sent before the style changes, so the procedure still finds the old visibility. It may also
    // destroy the window, hence the new lookup after it.
    CallOnOwnThread(guard, wm, hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    // Copied because Activate and ActivateNextAfter can release the lock and leave the pointer
    // stale.
    const bool child = w->is_child();
    const HWND parent = w->parent;
    if (show) {
        wm.Invalidate(hwnd, nullptr, true, true);
        if (!child && activate)
            Activate(wm, guard, hwnd);
    } else {
        if (!child)
            ActivateNextAfter(wm, guard, hwnd);
        if (child)
            wm.Invalidate(parent, nullptr, true, true);
        // Keyboard focus must not stay inside a hidden window, whether on the window itself or on
        // something below it. No WM_KILLFOCUS is sent here.
        if (wm.focus && (wm.focus == hwnd || wm.IsDescendant(hwnd, wm.focus)))
            wm.focus = HWND{};
    }
    wm.ScreenChanged();
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    // Calls the procedure at once instead of waiting for the message loop, but just for a window
    // of the calling thread. Another thread's window keeps its pending paint for its own loop.
    if (w->update && w->thread == &CurrentThread() && wm.IsVisibleOnScreen(hwnd))
        CallOnOwnThread(guard, wm, hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

// Works out the new rectangle, stores it, restacks, tells the window, and then repaints and shows
// or hides it. Size and move messages go out only for what really changed.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    // Starts from the present rectangle, so a part that a flag excludes keeps its value. A window
    // at {10, 10, 60, 40} set to x 100, y 5, cx 20, cy 20 first moves to {100, 5, 150, 35} and is
    // then sized to {100, 5, 120, 25}.
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE))
        r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    if (!(flags & SWP_NOSIZE))
        r.right = r.left + cx, r.bottom = r.top + cy;
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                       (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    // Stored before WM_SIZE and WM_MOVE are sent, so that handlers asking for the rectangle get
    // the new one.
    w->rect = r;
    if (sized)
        ResizeSurface(*w);
    const bool child = w->is_child();
    if (!(flags & SWP_NOZORDER)) {
        if (child)
            wm.PlaceChild(hwnd, insertAfter);
        else
            wm.PlaceTopLevel(hwnd, insertAfter);
    }
    // The messages are built from the local rectangle and not from the window, which a handler may
    // move again or destroy.
    if (sized)
        CallOnOwnThread(guard, wm, hwnd, WM_SIZE, 0,
                        MAKELPARAM(static_cast<WORD>(r.right - r.left), static_cast<WORD>(r.bottom - r.top)));
    if (moved)
        CallOnOwnThread(guard, wm, hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)));
    w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    if (sized || moved) {
        wm.Invalidate(hwnd, nullptr, true, true);
        // The parent is repainted too, because the child may have uncovered part of it.
        if (child)
            wm.Invalidate(w->parent, nullptr, true, true);
    }
    wm.ScreenChanged();
    guard.unlock();
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// The repaint argument is ignored: a real move or change of size invalidates the window in any
// case.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(hwnd, HWND{}, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Changes the stacking order alone; the foreground window and the focus stay where they are.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL SetForegroundWindow(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    // The handle of a child brings forward the top-level window it sits in.
    const HWND top = wm.TopLevelOf(hwnd);
    if (!top)
        return FALSE;
    Activate(wm, guard, top);
    return TRUE;
}

HWND GetForegroundWindow() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    // The stored handle may outlive its window, so it is checked before it is handed out.
    return wm.Find(wm.foreground) ? wm.foreground : HWND{};
}

HWND SetActiveWindow(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    // Read before Activate replaces it. A handle without a top-level window changes nothing, and
    // the previous window is returned all the same.
    const HWND previous = wm.active;
    const HWND top = wm.TopLevelOf(hwnd);
    if (top)
        Activate(wm, guard, top);
    return previous;
}

HWND GetActiveWindow() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.Find(wm.active) ? wm.active : HWND{};
}

HWND SetFocus(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    const HWND previous = wm.focus;
    // An unknown window leaves the focus unchanged, while a null handle is accepted and takes the
    // focus away.
    if (hwnd && !wm.Find(hwnd))
        return HWND{};
    if (previous == hwnd)
        return previous;
    // Changed before the messages go out, so GetFocus inside either handler gives the new window.
    // Each message names the other window in wParam.
    wm.focus = hwnd;
    if (previous)
        Deliver(wm, guard, previous, WM_KILLFOCUS, hwnd.value, 0);
    if (hwnd)
        Deliver(wm, guard, hwnd, WM_SETFOCUS, previous.value, 0);
    return previous;
}

HWND GetFocus() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.Find(wm.focus) ? wm.focus : HWND{};
}

HWND SetCapture(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const HWND previous = wm.capture;
    // A null or dead handle ends the capture instead of setting it.
    wm.capture = wm.Find(hwnd) ? hwnd : HWND{};
    return previous;
}

BOOL ReleaseCapture() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    wm.capture = HWND{};
    return TRUE;
}

HWND GetCapture() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.Find(wm.capture) ? wm.capture : HWND{};
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    const bool wasDisabled = !w->enabled;
    w->enabled = enable != FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // True only when the state really changes. Enabling a disabled window compares true with true
    // and sends WM_ENABLE; enabling it again compares false with true and sends nothing.
    if (wasDisabled == (enable != FALSE))
        Deliver(wm, guard, hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    return w && w->enabled;
}

BOOL IsWindow(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.Find(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.IsVisibleOnScreen(hwnd);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.IsDescendant(parent, hwnd);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    // The desktop is answered from the screen settings, before any lookup in the window list.
    if (hwnd == kDesktopRoot) {
        *rect = RECT{0, 0, device.settings().screen_width, device.settings().screen_height};
        return TRUE;
    }
    if (!wm.Find(hwnd))
        return FALSE;
    *rect = wm.ScreenRect(hwnd);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    if (hwnd == kDesktopRoot) {
        *rect = RECT{0, 0, device.settings().screen_width, device.settings().screen_height};
        return TRUE;
    }
    const Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    *rect = ClientRectOf(*w);
    return TRUE;
}

// Adding the window's screen corner is enough, because the client area begins at the window's own
// top left. The point is left untouched when the window is unknown.
BOOL ClientToScreen(HWND hwnd, POINT* point) {
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return FALSE;
    point->x += r.left;
    point->y += r.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return FALSE;
    point->x -= r.left;
    point->y -= r.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    // A null handle stands for the screen and keeps the origin 0, 0.
    RECT a{}, b{};
    if (from)
        GetWindowRect(from, &a);
    if (to)
        GetWindowRect(to, &b);
    // With from at (30, 40) and to at (10, 10) the shift is 20 and 30, so the point (5, 5) becomes
    // (25, 35). The shift is also the result, with x in the low word and y in the high word.
    const int dx = a.left - b.left;
    const int dy = a.top - b.top;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELPARAM(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {
// Goes down from a window to the innermost visible child under a screen point, taking the first
// match at each level. Where no child matches, the window itself is the answer. Needs the lock
// held.
HWND DeepestChildAt(WindowManager& wm, HWND hwnd, POINT screen) {
    const Window* w = wm.Find(hwnd);
    if (!w)
        return HWND{};
    for (HWND c : w->children) {
        const Window* cw = wm.Find(c);
        if (!cw || !cw->visible())
            continue;
        RECT r = wm.ScreenRect(c);
        if (PtInRect(&r, screen))
            return DeepestChildAt(wm, c, screen);
    }
    return hwnd;
}
} // namespace

HWND WindowFromPoint(POINT point) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    for (HWND h : wm.top_levels()) {
        const Window* w = wm.Find(h);
        // The rectangle of a top-level window is already in screen coordinates, so it can be
        // tested against the point as it is.
        if (w && w->visible() && PtInRect(&w->rect, point))
            return DeepestChildAt(wm, h, point);
    }
    return HWND{};
}

// Unlike WindowFromPoint, this takes the point in the parent's client coordinates, looks at direct
// children and goes no deeper, and finds hidden ones as well. A point outside the parent gives
// null; one on no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(parent);
    if (!w)
        return HWND{};
    RECT client = ClientRectOf(*w);
    if (!PtInRect(&client, point))
        return HWND{};
    for (HWND c : w->children)
        if (const Window* cw = wm.Find(c); cw && PtInRect(&cw->rect, point))
            return c;
    return parent;
}

HWND GetParent(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    if (!w)
        return HWND{};
    // For a window that is not a child, the answer is its owner, which may be null.
    return w->is_child() ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND parent) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    Window* p = wm.Find(parent);
    // Both windows must exist and the first must be a child; a top-level window cannot be turned
    // into a child this way.
    if (!w || !p || !w->is_child())
        return HWND{};
    const HWND old = w->parent;
    if (Window* o = wm.Find(old))
        std::erase(o->children, hwnd);
    w->parent = parent;
    // Joins at the end of the new parent's list. Its rectangle keeps its numbers, which now count
    // from the new parent's corner.
    p->children.push_back(hwnd);
    wm.ScreenChanged();
    return old;
}

HWND GetDesktopWindow() { return kDesktopRoot; }

HWND GetWindow(HWND hwnd, UINT relation) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    // Drops handles whose window is gone, so that first, last and neighbours are living windows.
    auto live = [&](const std::vector<HWND>& list) {
        std::vector<HWND> out;
        for (HWND h : list)
            if (wm.Find(h))
                out.push_back(h);
        return out;
    };
    if (hwnd == kDesktopRoot) {
        auto tops = live(wm.top_levels());
        // The desktop has no siblings or owner here, so the topmost window is the one relation it
        // answers.
        return relation == GW_CHILD && !tops.empty() ? tops.front() : HWND{};
    }
    const Window* w = wm.Find(hwnd);
    if (!w)
        return HWND{};
    if (relation == GW_CHILD) {
        auto kids = live(w->children);
        return kids.empty() ? HWND{} : kids.front();
    }
    if (relation == GW_OWNER)
        return w->is_child() ? HWND{} : w->owner;
    std::vector<HWND> siblings;
    if (w->is_child()) {
        if (const Window* p = wm.Find(w->parent))
            siblings = live(p->children);
    } else {
        siblings = live(wm.top_levels());
    }
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // In [A, B, C] the next of B is C and the next of C is null; the previous one works the
        // same way towards the front.
        return (it != siblings.end() && it + 1 != siblings.end()) ? *(it + 1) : HWND{};
    case GW_HWNDPREV:
        return (it != siblings.end() && it != siblings.begin()) ? *(it - 1) : HWND{};
    default:
        return HWND{};
    }
}

// Returns the frontmost top-level window that fits. A null class name or title matches anything,
// the class is compared without regard to ASCII case and the title exactly.
HWND FindWindow(LPCWSTR className, LPCWSTR windowName) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const std::u16string wantClass = Text(className);
    for (HWND h : wm.top_levels()) {
        const Window* w = wm.Find(h);
        if (!w)
            continue;
        if (className) {
            const auto& name = w->window_class->name;
            if (name.size() != wantClass.size() ||
                !std::equal(name.begin(), name.end(), wantClass.begin(), [](char16_t a, char16_t b) {
                    // Folds A to Z by adding 32, so 'E' (69) becomes 'e' (101) and "EDIT" equals
                    // "Edit". Other characters are compared as they stand.
                    auto f = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
                    return f(a) == f(b);
                }))
                continue;
        }
        if (windowName && w->title != windowName)
            continue;
        return h;
    }
    return HWND{};
}

HWND GetDlgItem(HWND dialog, int id) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(dialog);
    if (!w)
        return HWND{};
    // Looks at direct children and takes the first one when several share an id.
    for (HWND c : w->children)
        if (const Window* cw = wm.Find(c); cw && cw->id == id)
            return c;
    return HWND{};
}

int GetDlgCtrlID(HWND hwnd) { return GetWindowLong(hwnd, GWL_ID); }

int GetClassName(HWND hwnd, LPWSTR buffer, int maxChars) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    if (!w || !buffer || maxChars <= 0)
        return 0;
    const auto& name = w->window_class->name;
    // One place is kept for the closing zero: "Button" with maxChars 4 is cut to "But" and 3 is
    // returned.
    const int n = std::min<int>(static_cast<int>(name.size()), maxChars - 1);
    std::copy_n(name.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

// Reads the stored title without sending WM_GETTEXT, which is what lets DefWindowProc answer
// WM_GETTEXT through this function without going round in circles.
int GetWindowText(HWND hwnd, LPWSTR buffer, int maxChars) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    if (!w || !buffer || maxChars <= 0)
        return 0;
    const int n = std::min<int>(static_cast<int>(w->title.size()), maxChars - 1);
    std::copy_n(w->title.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

int GetWindowTextLength(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    return w ? static_cast<int>(w->title.size()) : 0;
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
    // Goes through the window's procedure, so a control can handle its own text. For other windows
    // DefWindowProc stores a copy as the title.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    if (processId)
        *processId = w->process_id;
    return w->thread ? w->thread->id() : 0;
}

BOOL EnumWindows(const WNDENUMPROC& proc, LPARAM param) {
    std::vector<HWND> tops;
    {
        Device& device = CurrentDevice();
        std::lock_guard guard(device.lock());
        // The list is copied and the lock released before the callbacks, which may create or
        // destroy windows. Each handle is checked again just before its turn.
        tops = device.service<WindowManager>().top_levels();
    }
    for (HWND h : tops)
        if (IsWindow(h) && !proc(h, param))
            return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM param) {
    std::vector<HWND> all;
    {
        Device& device = CurrentDevice();
        std::lock_guard guard(device.lock());
        all = device.service<WindowManager>().Subtree(parent);
    }
    // Starts at 1 because the first entry of the subtree is the parent itself. Deeper descendants
    // are included, and a callback that returns false ends the walk.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (IsWindow(all[i]) && !proc(all[i], param))
            return FALSE;
    return TRUE;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->ex_style);
    case GWL_ID:
        return w->id;
    case GWL_USERDATA:
        return w->user_data;
    case GWL_HINSTANCE:
        // The instance value reported for a window is the id of its process.
        return static_cast<LONG>(w->process_id);
    default:
        // An index from 0 up is a byte offset into the extra data: with a 4-byte LONG, offset 8 is
        // slot 2. Offsets beyond the end and unknown negative indexes give 0.
        if (index >= 0 && static_cast<std::size_t>(index) / sizeof(LONG) < w->extra.size())
            return w->extra[static_cast<std::size_t>(index) / sizeof(LONG)];
        return 0;
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    LONG old = 0;
    switch (index) {
    case GWL_STYLE:
        old = static_cast<LONG>(w->style);
        // The visible bit is kept as it was, because showing and hiding involve messages and
        // repainting that ShowWindow takes care of.
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->ex_style);
        w->ex_style = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        old = w->id;
        w->id = value;
        break;
    case GWL_USERDATA:
        old = w->user_data;
        w->user_data = value;
        break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) / sizeof(LONG) < w->extra.size()) {
            auto& slot = w->extra[static_cast<std::size_t>(index) / sizeof(LONG)];
            old = slot;
            slot = value;
        }
        break;
    }
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    return w ? w->proc : WNDPROC{};
}

// Replaces the window's procedure and hands back the old one, which the new procedure can pass to
// CallWindowProc for what it does not handle itself. An empty procedure is refused and changes
// nothing.
WNDPROC SetWindowLong(HWND hwnd, int index, WNDPROC procedure) {
    if (index != GWL_WNDPROC)
        return WNDPROC{};
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w || !procedure)
        return WNDPROC{};
    WNDPROC old = std::move(w->proc);
    w->proc = std::move(procedure);
    return old;
}

LRESULT CallWindowProc(const WNDPROC& procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair of calls clears the update area. Without it NextMessage would report the same
        // WM_PAINT again and again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // Brush and rectangle are copied out under the lock, so that the filling happens after it
        // is released.
        HBRUSH brush;
        RECT client;
        {
            Device& device = CurrentDevice();
            auto& wm = device.service<WindowManager>();
            std::lock_guard guard(device.lock());
            const Window* w = wm.Find(hwnd);
            if (!w)
                return 0;
            brush = w->window_class->info.hbrBackground;
            client = ClientRectOf(*w);
        }
        // The 0 reaches BeginPaint, which then sets fErase to tell the program that the background
        // is still to be drawn.
        if (!brush)
            return 0;
        FillRect(HDC{static_cast<std::uint32_t>(wParam)}, &client, brush);
        return 1;
    }
    case WM_SETTEXT: {
        Device& device = CurrentDevice();
        auto& wm = device.service<WindowManager>();
        std::lock_guard guard(device.lock());
        Window* w = wm.Find(hwnd);
        if (!w)
            return FALSE;
        w->title = Text(reinterpret_cast<LPCWSTR>(lParam));
        wm.ScreenChanged();
        return TRUE;
    }
    case WM_GETTEXT:
        return GetWindowText(hwnd, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLength(hwnd);
    default:
        return 0;
    }
}

// Delivers a message and returns the procedure's answer. On the window's own thread this is a
// direct call; otherwise the message goes to the owner's queue and the caller blocks until it is
// answered. An unknown window, an ended thread or too deep a nesting gives 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Device& device = CurrentDevice();
    Thread& self = CurrentThread();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    if (hwnd == HWND_BROADCAST) {
        // Copied, as the windows may change while each send runs without the lock. The single
        // answers are dropped.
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
    // A thread that has ended would not come back to its queue, so waiting for it would not end.
    if (!target || target->ended)
        return 0;
    auto& mine = wm.QueueOf(self);
    if (mine.send_depth >= kMaxSendDepth)
        return 0;
    // Shared between both threads, so the receiver can still write its reply if the sender has
    // left its wait early.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = &self;
    wm.QueueOf(*target).sent.push_back(sent);
    device.Wake(*target);
    ++mine.send_depth;
    try {
        // While it waits for the reply the sender still answers what is sent to it, so two threads
        // that send to each other both get through.
        for (;;) {
            // There is no deadline: the wait lasts until the reply arrives or another thread sends
            // something here.
            device.Block(guard, self, [&] { return sent->done || !mine.sent.empty(); }, std::nullopt);
            if (sent->done)
                break;
            HandleSentMessages(guard, wm, self);
        }
    } catch (...) {
        // The message may still be queued or running elsewhere, and this keeps the receiver from
        // waking a sender that no longer waits. The depth is lowered on this path too, or later
        // sends would reach the limit too soon.
        sent->sender = nullptr;
        --mine.send_depth;
        throw;
    }
    --mine.send_depth;
    return sent->result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    if (hwnd == HWND_BROADCAST) {
        // Each window's copy goes to the queue of its own thread. The call succeeds even if there
        // is nobody to receive it.
        for (HWND h : wm.top_levels())
            if (Window* w = wm.Find(h); w && w->thread)
                Post(wm, *w->thread, MSG{h, message, wParam, lParam, GetTickCount(), {}});
        return TRUE;
    }
    Window* w = wm.Find(hwnd);
    if (!w || !w->thread || w->thread->ended) {
        SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE
        return FALSE;
    }
    Post(wm, *w->thread, MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(device.clock().Ticks()), {}});
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    const auto processes = device.Processes(); // takes the lock itself
    std::lock_guard guard(device.lock());
    for (const auto& process : processes)
        for (const auto& thread : process->threads)
            if (thread->id() == threadId && !thread->ended) {
                // The message names no window, so the receiving loop has to deal with it itself:
                // DispatchMessage drops it.
                Post(wm, *thread, MSG{HWND{}, message, wParam, lParam, static_cast<DWORD>(device.clock().Ticks()), {}});
                return TRUE;
            }
    return FALSE;
}

void PostQuitMessage(int exitCode) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    auto& q = wm.QueueOf(CurrentThread());
    // Sets a flag instead of queueing a message, so posted messages still come first and a second
    // call just replaces the exit code.
    q.quit = true;
    q.quit_code = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    NextMessage(msg, hwnd, filterMin, filterMax, true, true);
    // WM_QUIT is what ends the usual message loop, which runs as long as this returns TRUE.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    // Does not wait, but still runs the messages other threads have sent to this one.
    return NextMessage(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg->hwnd && msg->message != WM_TIMER)
        return 0;
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    if (msg->message == WM_TIMER) {
        auto& q = wm.QueueOf(CurrentThread());
        // A timer that has its own callback is called directly and bypasses the window's
        // procedure. Without one, or if the timer has been killed since, WM_TIMER goes to the
        // window like other messages.
        for (const auto& timer : q.timers)
            if (timer.hwnd == msg->hwnd && timer.id == msg->wParam && timer.proc) {
                // A copy, since the callback may kill its own timer and would otherwise be
                // destroyed while running.
                auto proc = timer.proc;
                guard.unlock();
                proc(msg->hwnd, WM_TIMER, timer.id, msg->time);
                return 0;
            }
    }
    Window* w = wm.Find(msg->hwnd);
    if (!w)
        return 0;
    // The message may have been fetched for a window of another thread; SendMessage then has it
    // handled there and waits for the answer.
    if (w->thread != &CurrentThread()) {
        guard.unlock();
        return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    return CallOnOwnThread(guard, wm, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL InSendMessage() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    // Set by HandleSentMessages, so it is true for messages from other threads and not for a
    // direct call within one thread.
    return wm.QueueOf(CurrentThread()).in_send_message;
}

BOOL IsDialogMessage(HWND, MSG*) { return FALSE; }

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD) {
    Device& device = CurrentDevice();
    Thread& self = CurrentThread();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = device.Object(handles[i]);
        // One unknown or unwaitable handle fails the whole call before any waiting starts.
        if (!object || !object->IsWaitable())
            return WAIT_FAILED;
        objects.push_back(std::move(object));
    }
    auto& q = wm.QueueOf(self);
    DWORD result = WAIT_TIMEOUT;
    // Tests whether the wait is over and notes why in result. Objects go before messages, and the
    // lowest index wins: with three handles, the second one signaled gives WAIT_OBJECT_0 + 1 and a
    // waiting message WAIT_OBJECT_0 + 3.
    auto ready = [&] {
        for (DWORD i = 0; i < objects.size(); ++i)
            if (objects[i]->IsSignaled(self)) {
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
    // The wait must also end when a timer falls due. At tick 1000 with a timeout of 500 and a
    // timer due at 1200, the deadline is 1200 and not 1500.
    for (const auto& t : q.timers)
        if (!deadline || t.due < *deadline)
            deadline = t.due;
    (void)waitAll;
    // When the deadline passes, the test runs once more, so a timer that has just fallen due is
    // reported as input and not as a timeout.
    if (!device.Block(guard, self, ready, deadline))
        ready();
    // The object that ended the wait is the one acquired; the others were just looked at.
    if (result < WAIT_OBJECT_0 + count)
        objects[result - WAIT_OBJECT_0]->Acquire(self);
    return result;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    Thread* thread = &CurrentThread();
    if (hwnd) {
        Window* w = wm.Find(hwnd);
        if (!w)
            return 0;
        // A timer belongs to the queue of the window's thread, even when another thread sets it.
        thread = w->thread;
    }
    auto& q = wm.QueueOf(*thread);
    if (!hwnd) {
        // Without a window or an id, the new id is one above the highest in use among such timers:
        // after 3 and 7 comes 8. A given id is kept.
        UINT next = 1;
        for (const auto& t : q.timers)
            if (!t.hwnd)
                next = std::max(next, t.id + 1);
        id = id ? id : next;
    }
    // Setting a timer again with the same window and id replaces it and starts its period afresh.
    std::erase_if(q.timers, [&](const ThreadTimer& t) { return t.hwnd == hwnd && t.id == id; });
    q.timers.push_back(ThreadTimer{hwnd, id, elapse, device.clock().Ticks() + elapse, std::move(proc)});
    // The thread may be blocked until a later deadline, so it has to work out its next timer
    // again.
    device.Wake(*thread);
    // Zero would mean failure, so a window's timer with id 0 is reported as 1. The timer itself
    // keeps 0, which WM_TIMER carries and KillTimer compares.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    Thread* thread = &CurrentThread();
    if (hwnd) {
        Window* w = wm.Find(hwnd);
        if (!w)
            return FALSE;
        thread = w->thread;
    }
    auto& q = wm.QueueOf(*thread);
    // WM_TIMER is made on demand and not queued, so nothing of a removed timer is left behind in
    // the queue.
    return std::erase_if(q.timers, [&](const ThreadTimer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    // A null handle repaints every top-level window together with its children.
    if (!hwnd) {
        for (HWND h : wm.top_levels())
            wm.Invalidate(h, nullptr, erase != FALSE, true);
        return TRUE;
    }
    if (!wm.Find(hwnd))
        return FALSE;
    wm.Invalidate(hwnd, rect, erase != FALSE, true);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    RECT client = ClientRectOf(*w);
    // The update area is cleared whole or not at all. With {10, 10, 50, 50} pending, {0, 0, 60,
    // 60} clears it, while {0, 0, 30, 60} covers just a part and changes nothing.
    if (!rect || (w->update && rect->left <= w->update->left && rect->top <= w->update->top &&
                  rect->right >= w->update->right && rect->bottom >= w->update->bottom) ||
        (rect && EqualRect(rect, &client))) {
        w->update.reset();
        w->erase_pending = false;
        if (w->thread)
            std::erase(wm.QueueOf(*w->thread).paint_pending, hwnd);
    }
    return TRUE;
}

// Just reports the pending area and leaves it pending, unlike BeginPaint.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    const Window* w = wm.Find(hwnd);
    if (!w || !w->update) {
        if (rect)
            *rect = RECT{};
        return FALSE;
    }
    if (rect)
        *rect = *w->update;
    return TRUE;
}

namespace {
// Opens a device context on the surface of the top-level window, with its origin at the given
// window's corner and drawing confined to what DrawClip allows. The optional limit is in client
// coordinates and narrows that further. Needs the lock held.
HDC WindowDC(WindowManager& wm, HWND hwnd, const RECT* limit) {
    const HWND top = wm.TopLevelOf(hwnd);
    Window* t = wm.Find(top);
    if (!t || !t->surface)
        return HDC{};
    auto clip = wm.DrawClip(hwnd);
    if (!clip)
        return HDC{};
    const POINT origin = wm.OffsetInTopLevel(hwnd);
    RECT area = *clip;
    if (limit) {
        RECT l = *limit;
        // Brings the limit into the surface's coordinates: for a child at (20, 30), {0, 0, 10, 10}
        // becomes {20, 30, 30, 40}.
        OffsetRect(&l, origin.x, origin.y);
        // Without any overlap the caller still gets a context, one with an empty area.
        if (!IntersectRect(&area, &area, &l))
            area = RECT{};
    }
    const HDC dc = CreateSurfaceDC(t->surface, origin, area);
    // Recorded so that HandOver in ReleaseDC can find what this context was drawing on.
    if (dc)
        wm.OpenedWindowDc(dc, top, t->surface, area);
    return dc;
}
} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    Guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w || !paint)
        return HDC{};
    const RECT client = ClientRectOf(*w);
    // Without a pending update the whole client area is offered for painting, as when a program
    // calls this outside WM_PAINT.
    paint->rcPaint = w->update.value_or(client);
    const bool erase = w->erase_pending;
    // Cleared before any drawing, so that an invalidation made while painting counts as a new one
    // and is not lost.
    w->update.reset();
    w->erase_pending = false;
    if (w->thread)
        std::erase(wm.QueueOf(*w->thread).paint_pending, hwnd);
    paint->hdc = WindowDC(wm, hwnd, &paint->rcPaint);
    paint->fErase = FALSE;
    if (erase && paint->hdc) {
        // The window's procedure erases through the new context, already limited to the paint
        // area. An answer of 0 means nobody erased, and fErase passes that on to the program.
        const LRESULT erased =
            CallOnOwnThread(guard, wm, hwnd, WM_ERASEBKGND, static_cast<WPARAM>(paint->hdc.value), 0);
        paint->fErase = erased ? FALSE : TRUE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc)
        ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    if (!hwnd) {
        // The phone's programs mostly ask for the screen DC to make compatible bitmaps and DCs, so the
        // screen is composed only when something first reads or draws on it.
        return CreateScreenDC([&device] { return std::make_shared<Surface>(ComposeScreen(device)); });
    }
    std::lock_guard guard(device.lock());
    if (!wm.Find(hwnd))
        return HDC{};
    return WindowDC(wm, hwnd, nullptr);
}

// There is no frame around the client area, so both kinds of context are the same.
HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC dc) {
    if (!dc)
        return 0;
    {
        Device& device = CurrentDevice();
        auto& wm = device.service<WindowManager>();
        std::lock_guard guard(device.lock());
        // HandOver stands first so that it runs whether or not a window was given. It needs the
        // context, which is deleted further down, after the lock is released.
        if (wm.HandOver(dc) || hwnd)
            wm.ScreenChanged();
    }
    DeleteDC(dc);
    return 1;
}

int GetSystemMetrics(int index) {
    const auto& settings = CurrentDevice().settings();
    switch (index) {
    case SM_CXSCREEN:
        return settings.screen_width;
    case SM_CYSCREEN:
        return settings.screen_height;
    default:
        return 0;
    }
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    // MOD_KEYUP does not make a combination different, so two windows cannot share a key by
    // differing in that flag alone. It is still stored with the hot key.
    const UINT mods = modifiers & ~MOD_KEYUP;
    for (const auto& k : wm.hot_keys)
        if (k.key == virtualKey && (k.modifiers & ~MOD_KEYUP) == mods && k.hwnd != hwnd) {
            SetLastError(1409); // ERROR_HOTKEY_ALREADY_REGISTERED
            return FALSE;
        }
    // Registering an id again for the same window replaces its earlier key.
    std::erase_if(wm.hot_keys, [&](const auto& k) { return k.hwnd == hwnd && k.id == id; });
    wm.hot_keys.push_back(WindowManager::HotKey{hwnd, id, modifiers, virtualKey, w->thread ? w->thread->id() : 0});
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return std::erase_if(wm.hot_keys, [&](const auto& k) { return k.hwnd == hwnd && k.id == id; }) > 0;
}

BOOL MessageBeep(UINT) {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    // No sound is made here; the beep is just counted.
    ++wm.beeps;
    return TRUE;
}

} // namespace ce
