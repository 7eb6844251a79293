// Windows coming and going: creation with WM_CREATE, destruction with WM_DESTROY, and finding
// and enumerating the windows that live.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ce {

using namespace user_detail;

// Fills in a Window, hands it to the window state for a handle, then runs WM_CREATE and WM_SIZE on
// the calling thread, which becomes the window's own. Showing comes last, so both messages find
// the window hidden.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Device& device = lock.device();
    auto cls = wm.FindClass(Text(className), CurrentProcess().id());
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return HWND{};
    }
    const bool child = (style & WS_CHILD) != 0;
    // Only a child needs a live parent; a top-level window may be made with none.
    if (child && !wm.Find(parent)) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return HWND{};
    }
    const int screenW = device.settings().screen_width;
    const int screenH = device.settings().screen_height;
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    // A child without a size starts empty, a top-level window fills the screen.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : screenW;
        height = child ? 0 : screenH;
    }
    Window w;
    w.window_class = cls;
    w.title = Text(windowName);
    // Visibility is left to ShowWindow at the end, so a window whose WM_CREATE fails is not shown
    // by this call.
    w.style = style & ~WS_VISIBLE;
    w.ex_style = exStyle;
    // A window made disabled (a template's greyed control) takes no input until it is enabled.
    w.enabled = (style & WS_DISABLED) == 0;
    w.rect = RECT{x, y, x + width, y + height};
    // The one argument fills one of two fields, so a window starts with a parent or an owner but
    // not both.
    w.parent = child ? parent : HWND{};
    w.owner = child ? HWND{} : parent;
    w.thread = &CurrentThread();
    w.process_id = CurrentProcess().id();
    w.proc = cls->info.lpfnWndProc;
    // For a child the menu argument is really its control id, the number GetDlgItem searches for.
    w.id = child ? static_cast<LONG>(menu.value) : 0;
    // The extra LONG rounds odd byte counts up and leaves at least one slot: with 4-byte LONGs, 0
    // bytes give 1 slot, 6 give 2 and 8 give 3.
    w.extra.assign(static_cast<std::size_t>(std::max(0, cls->info.cbWndExtra)) / sizeof(LONG) + 1, 0);
    ResizeSurface(w);
    // The local window is moved from here, so from now on it is reached through its handle.
    const HWND hwnd = wm.NewWindow(std::move(w));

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
    // The procedure ran with the lock let go and may have destroyed its own window, so the handle
    // is looked up again besides checking for -1.
    if (created == -1 || !wm.Find(hwnd)) {
        // DestroyWindow takes the device lock itself, and the mutex is not recursive, so it has to
        // be free first. The same holds for ShowWindow below.
        guard.unlock();
        DestroyWindow(hwnd);
        return HWND{};
    }
    // The size is packed as two 16-bit halves: 240 by 320 gives a low word of 240 and a high word
    // of 320.
    CallOnOwnThread(guard, wm, hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    guard.unlock();
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
    return hwnd;
}

namespace {

// The top-level windows owned by `hwnd` or by one of its children, top first: they go before it.
std::vector<HWND> OwnedBy(const WindowState& wm, HWND hwnd) {
    // The children count too, so a message box owned by a control goes when the dialog around that
    // control does.
    const std::vector<HWND> family = wm.Subtree(hwnd);
    std::vector<HWND> owned;
    for (HWND h : wm.top_levels())
        if (const Window* w = wm.Find(h);
            w && w->owner && h != hwnd && std::find(family.begin(), family.end(), w->owner) != family.end())
            owned.push_back(h);
    return owned;
}

} // namespace

// Works in two rounds of locking: the first marks the window and lists what it owns, the second,
// after those are gone, sends WM_DESTROY through the subtree and unlinks it. The mark lets the
// teardown run once, however often procedures call back in.
BOOL DestroyWindow(HWND hwnd) {
    std::vector<HWND> owned;
    {
        WindowLock lock;
        Window* w = lock->Find(hwnd);
        if (!w)
            return FALSE;
        // An owned window that ends its owner on its way out finds the owner's end under way.
        if (std::exchange(w->destroy_begun, true))
            return TRUE;
        owned = OwnedBy(*lock, hwnd);
    }
    // Owned windows (a soft-key bar, its open menu, a message box) end before their owner, each with
    // what it owns in turn, so none outlives the window that made it and each gets its WM_DESTROY
    // while its owner still exists. One of them may end the owner itself on its way out.
    for (HWND h : owned)
        DestroyWindow(h);
    // The lock was free while the owned windows ended, so the window is looked up anew; if it has
    // gone meanwhile, the work is done.
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Window* w = wm.Find(hwnd);
    if (!w)
        return TRUE;
    // These are copied now because the pointer may not outlast the procedures that run below.
    const bool wasVisible = w->visible();
    const bool topLevel = !w->is_child();
    const HWND parent = w->parent;
    if (topLevel)
        ActivateNextAfter(wm, guard, hwnd);
    // WM_DESTROY reaches the window first, then its children, each on its own thread.
    for (HWND h : wm.Subtree(hwnd)) {
        // An earlier WM_DESTROY may have removed windows from this list, so each handle is checked
        // just before its turn.
        Window* d = wm.Find(h);
        if (!d)
            continue;
        if (d->thread == &CurrentThread()) {
            CallOnOwnThread(guard, wm, h, WM_DESTROY, 0, 0);
        } else if (d->thread) {
            // SendMessage takes the lock itself and the other thread needs it to answer, so
            // holding it here would block both.
            guard.unlock();
            SendMessage(h, WM_DESTROY, 0, 0);
            guard.lock();
        }
    }
    // Comes after the messages, so each procedure can still use its window's handle while handling
    // WM_DESTROY.
    wm.Unlink(hwnd);
    // What the window covered has to be drawn again: by its parent for a child, by the visible
    // top-level windows for a top-level one.
    if (wasVisible && parent && wm.Find(parent))
        wm.Invalidate(parent, nullptr, WindowState::Erase::Yes, WindowState::Children::Include);
    if (wasVisible && topLevel)
        for (HWND h : wm.top_levels())
            if (wm.Find(h) && wm.Find(h)->visible())
                wm.Invalidate(h, nullptr, WindowState::Erase::No, WindowState::Children::Include);
    // The guard is let go before the flush, and the WindowLock's destructor copes with a guard
    // already released.
    guard.unlock();
    lock.manager().FlushGraveyard();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.Find(hwnd) != nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    const bool wasDisabled = !w->enabled;
    w->enabled = enable != FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Equal values mean a real change: a disabled window being enabled (true, true) or an enabled
    // one being disabled (false, false). Repeating the present state sends nothing.
    if (wasDisabled == (enable != FALSE))
        Deliver(wm, guard, hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    // Reports the state before the call, not success: TRUE when the window was disabled.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(hwnd);
    return w && w->enabled;
}

// A null class name or title matches every window. Class names are compared without regard to
// case, titles exactly, and the first match in top_levels order wins.
HWND FindWindow(LPCWSTR className, LPCWSTR windowName) {
    WindowLock lock;
    WindowState& wm = *lock;
    const std::u16string wantClass = Text(className);
    for (HWND h : wm.top_levels()) {
        const Window* w = wm.Find(h);
        if (!w)
            continue;
        if (className) {
            const auto& name = w->window_class->name;
            if (!EqualIgnoringCase(name, wantClass))
                continue;
        }
        if (windowName && w->title != windowName)
            continue;
        return h;
    }
    return HWND{};
}

// Looks at direct children only, and the first one with the id wins.
HWND GetDlgItem(HWND dialog, int id) {
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(dialog);
    if (!w)
        return HWND{};
    for (HWND c : w->children)
        if (const Window* cw = wm.Find(c); cw && cw->id == id)
            return c;
    return HWND{};
}

// For an unknown window the result is 0 and processId is left unwritten.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    WindowLock lock;
    WindowState& wm = *lock;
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
        // The temporary WindowLock ends with this statement, so the procedure below runs on a
        // copied list with the lock free and may create or destroy windows. Those destroyed
        // meanwhile are skipped, those created are not visited.
        tops = WindowLock()->top_levels();
    }
    for (HWND h : tops)
        if (IsWindow(h) && !proc(h, param))
            return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM param) {
    std::vector<HWND> all;
    {
        all = WindowLock()->Subtree(parent);
    }
    // Starts at 1 because Subtree puts the parent itself first.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (IsWindow(all[i]) && !proc(all[i], param))
            return FALSE;
    return TRUE;
}

} // namespace ce
