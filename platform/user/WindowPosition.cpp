// Where windows lie and in what order: showing and hiding, moving and sizing, z-order, the window
// tree, and coordinates between windows and the screen.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace ce {

using namespace user_detail;

namespace user_detail {

// Replaces both surfaces when the size changes rather than resizing them: a DC opened earlier
// keeps drawing on the old back, and HandOver sees that it is no longer `surface` and drops its
// frame. Neither new surface holds an older frame, so nothing is stale.
void ResizeSurface(Window& w) {
    if (w.is_child())
        return;
    const int width = std::max(1, static_cast<int>(w.rect.right - w.rect.left));
    const int height = std::max(1, static_cast<int>(w.rect.bottom - w.rect.top));
    if (!w.surface || w.surface->width() != width || w.surface->height() != height) {
        w.surface = std::make_shared<Surface>(width, height);
        w.front = std::make_shared<Surface>(width, height);
        w.back_stale.reset();
    }
}

} // namespace user_detail

// Returns whether the window was visible before the call, not whether the call worked; FALSE also
// stands for an unknown window.
BOOL ShowWindow(HWND hwnd, int command) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    const bool wasVisible = w->visible();
    // Any command but these two shows the window; SW_SHOWNA, for one, shows it without activating
    // it.
    const bool show = command != SW_HIDE && command != SW_MINIMIZE;
    const bool activate = command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE;
    if (show == wasVisible) {
        if (show && activate && !w->is_child())
            Activate(wm, guard, hwnd);
        return wasVisible ? TRUE : FALSE;
    }
    // Another thread's window hears of it on its own thread: its procedure may be running there.
    Deliver(wm, guard, hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    // The window's procedure may have destroyed it while handling the message, so the old pointer
    // cannot be used.
    w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    const bool child = w->is_child();
    const HWND parent = w->parent;
    if (show) {
        wm.Invalidate(hwnd, nullptr, WindowState::Erase::Yes, WindowState::Children::Include);
        if (!child && activate)
            Activate(wm, guard, hwnd);
    } else {
        if (!child)
            ActivateNextAfter(wm, guard, hwnd);
        if (child)
            wm.Invalidate(parent, nullptr, WindowState::Erase::Yes, WindowState::Children::Include);
        if (wm.focus && (wm.focus == hwnd || wm.IsDescendant(hwnd, wm.focus)))
            wm.focus = HWND{};
    }
    wm.ScreenChanged();
    return wasVisible ? TRUE : FALSE;
}

// Changes the rectangle, surfaces and z-order first and sends WM_SIZE and WM_MOVE after, so the
// procedure already finds the new layout. Showing or hiding comes last, through ShowWindow.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    // Starts from the present rectangle, so whatever the flags exclude stays. From (10, 20, 110,
    // 70) with x 30, y 40, cx 50, cy 60, the move gives (30, 40, 130, 90) and the sizing then (30,
    // 40, 80, 100).
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE))
        r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    if (!(flags & SWP_NOSIZE))
        r.right = r.left + cx, r.bottom = r.top + cy;
    // Compared with the old rectangle, not read from the flags: a call that changes nothing sends
    // neither message.
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                       (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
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
    if (sized)
        CallOnOwnThread(guard, wm, hwnd, WM_SIZE, 0,
                        MAKELPARAM(static_cast<WORD>(r.right - r.left), static_cast<WORD>(r.bottom - r.top)));
    if (moved)
        CallOnOwnThread(guard, wm, hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)));
    // Either message may have led to the window's destruction.
    w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    if (sized || moved) {
        wm.Invalidate(hwnd, nullptr, WindowState::Erase::Yes, WindowState::Children::Include);
        if (child)
            wm.Invalidate(w->parent, nullptr, WindowState::Erase::Yes, WindowState::Children::Include);
    }
    wm.ScreenChanged();
    // ShowWindow takes a WindowLock of its own, so this one is let go first.
    guard.unlock();
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// The unnamed last argument has no effect: SetWindowPos invalidates the window whenever it moved
// or changed size.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(hwnd, HWND{}, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL IsWindowVisible(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.IsVisibleOnScreen(hwnd);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    return wm.IsDescendant(parent, hwnd);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowLock lock;
    WindowState& wm = *lock;
    Device& device = lock.device();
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
    WindowLock lock;
    WindowState& wm = *lock;
    Device& device = lock.device();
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

// The client area is taken to begin at the window's top left corner, so adding the window's screen
// origin is enough.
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

// A null window stands for the screen, with origin (0, 0). With `from` at (10, 20) and `to` at (4,
// 5) the shift is (6, 15), so point (1, 1) becomes (7, 16). The result packs the shift, x in the
// low word and y in the high.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    RECT a{}, b{};
    if (from)
        GetWindowRect(from, &a);
    if (to)
        GetWindowRect(to, &b);
    const int dx = a.left - b.left;
    const int dy = a.top - b.top;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELPARAM(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {

// Goes down the tree one level at a time: `children` is top first, so the first eligible child
// under the point wins and the siblings below it are not tried. Returns `hwnd` itself when no
// child qualifies.
HWND DeepestChildAt(WindowState& wm, HWND hwnd, POINT screen) {
    const Window* w = wm.Find(hwnd);
    if (!w)
        return HWND{};
    for (HWND c : w->children) {
        const Window* cw = wm.Find(c);
        if (!cw || !cw->visible())
            continue;
        if (cw->window_class->taps_need_style && !(cw->style & cw->window_class->taps_need_style))
            continue;
        RECT r = wm.ScreenRect(c);
        if (PtInRect(&r, screen))
            return DeepestChildAt(wm, c, screen);
    }
    return hwnd;
}

} // namespace

HWND WindowFromPoint(POINT point) {
    WindowLock lock;
    WindowState& wm = *lock;
    for (HWND h : wm.top_levels()) {
        const Window* w = wm.Find(h);
        if (w && w->visible() && PtInRect(&w->rect, point))
            return DeepestChildAt(wm, h, point);
    }
    return HWND{};
}

// `point` is in the parent's client coordinates, as are the children's rectangles. Looks at direct
// children only and, unlike WindowFromPoint, at hidden ones too; null means the point lies outside
// the parent or there is no such window.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    WindowLock lock;
    WindowState& wm = *lock;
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
    WindowLock lock;
    WindowState& wm = *lock;
    const Window* w = wm.Find(hwnd);
    if (!w)
        return HWND{};
    return w->is_child() ? w->parent : w->owner;
}

// Moves an existing child only; a top-level window is refused. The child goes to the end of the
// new parent's list, the bottom of its z-order, and keeps its rectangle, now relative to the new
// parent.
HWND SetParent(HWND hwnd, HWND parent) {
    WindowLock lock;
    WindowState& wm = *lock;
    Window* w = wm.Find(hwnd);
    Window* p = wm.Find(parent);
    if (!w || !p || !w->is_child())
        return HWND{};
    const HWND old = w->parent;
    if (Window* o = wm.Find(old))
        std::erase(o->children, hwnd);
    w->parent = parent;
    p->children.push_back(hwnd);
    wm.ScreenChanged();
    return old;
}

HWND GetDesktopWindow() { return kDesktopRoot; }

HWND GetWindow(HWND hwnd, UINT relation) {
    WindowLock lock;
    WindowState& wm = *lock;
    // The lists can still name windows that are being destroyed, which Find hides; neighbours are
    // chosen among the rest.
    auto live = [&](const std::vector<HWND>& list) {
        std::vector<HWND> out;
        for (HWND h : list)
            if (wm.Find(h))
                out.push_back(h);
        return out;
    };
    if (hwnd == kDesktopRoot) {
        auto tops = live(wm.top_levels());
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
    // With siblings A, B, C, top first, B has next C and previous A; A has no previous and C no
    // next, which gives null.
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (it != siblings.end() && it + 1 != siblings.end()) ? *(it + 1) : HWND{};
    case GW_HWNDPREV:
        return (it != siblings.end() && it != siblings.begin()) ? *(it - 1) : HWND{};
    default:
        return HWND{};
    }
}

// Only the screen size is known; other indexes give 0.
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

} // namespace ce
