// Painting: invalid regions, WM_PAINT, and the DCs on windows and on the screen. Releasing a
// window DC hands what it covered over to the window's front surface, which the screen is composed from.

#include "platform/user/User.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace ce {

using namespace user_detail;

BOOL UpdateWindow(HWND hwnd) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    if (w->update && w->thread == &CurrentThread() && wm.IsVisibleOnScreen(hwnd))
        CallOnOwnThread(guard, wm, hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowLock lock;
    WindowState& wm = *lock;
    if (!hwnd) {
        for (HWND h : wm.top_levels())
            wm.Invalidate(h, nullptr, erase ? WindowState::Erase::Yes : WindowState::Erase::No, WindowState::Children::Include);
        return TRUE;
    }
    if (!wm.Find(hwnd))
        return FALSE;
    wm.Invalidate(hwnd, rect, erase ? WindowState::Erase::Yes : WindowState::Erase::No, WindowState::Children::Include);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowLock lock;
    WindowState& wm = *lock;
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    RECT client = ClientRectOf(*w);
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

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    WindowLock lock;
    WindowState& wm = *lock;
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

HDC WindowDC(WindowState& wm, HWND hwnd, const RECT* limit) {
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
        OffsetRect(&l, origin.x, origin.y);
        if (!IntersectRect(&area, &area, &l))
            area = RECT{};
    }
    // A back surface left stale by a swap is brought up to date by the DC's first drawing, under the
    // lock, since another thread's hand-over may be writing the front meanwhile.
    std::function<void(const RECT*)> catchUp;
    if (t->back_stale)
        catchUp = [&device = wm.device(), top, back = t->surface](const RECT* overwritten) {
            WindowLock lock(device);
            lock->CatchUpBack(top, *back, overwritten);
        };
    const HDC dc = CreateSurfaceDC(t->surface, origin, area, std::move(catchUp));
    if (dc)
        wm.OpenedWindowDc(dc, top, t->surface, area);
    return dc;
}

} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    WindowLock lock;
    WindowState& wm = *lock;
    Guard& guard = lock.guard();
    Window* w = wm.Find(hwnd);
    if (!w || !paint)
        return HDC{};
    const RECT client = ClientRectOf(*w);
    paint->rcPaint = w->update.value_or(client);
    const bool erase = w->erase_pending;
    // A parent made invalid after this paint was picked (by another thread, between the pick and
    // here) paints over this window's place after it: the window stays due and paints again then.
    if (!wm.ParentPaintDue(hwnd)) {
        w->update.reset();
        w->erase_pending = false;
        if (w->thread)
            std::erase(wm.QueueOf(*w->thread).paint_pending, hwnd);
    }
    paint->hdc = WindowDC(wm, hwnd, &paint->rcPaint);
    paint->fErase = FALSE;
    if (erase && paint->hdc) {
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
    if (!hwnd) {
        Device& device = CurrentDevice();
        // The phone's programs mostly ask for the screen DC to make compatible bitmaps and DCs, so the
        // screen is composed only when something first reads or draws on it.
        return CreateScreenDC([&device] { return std::make_shared<Surface>(ComposeScreen(device)); });
    }
    WindowLock lock;
    WindowState& wm = *lock;
    if (!wm.Find(hwnd))
        return HDC{};
    return WindowDC(wm, hwnd, nullptr);
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

namespace {

// The parts of `hwnd`'s top-level window that lie over it: the shown siblings above it, and above each
// of its parents, in top-level coordinates.
std::vector<RECT> WindowsAbove(const WindowState& wm, HWND hwnd) {
    std::vector<RECT> above;
    for (const Window* w = wm.Find(hwnd); w && w->is_child();) {
        const Window* parent = wm.Find(w->parent);
        if (!parent)
            break;
        for (HWND sibling : parent->children) {
            if (sibling == w->handle)
                break;
            const Window* s = wm.Find(sibling);
            if (!s || !s->visible())
                continue;
            const POINT at = wm.OffsetInTopLevel(sibling);
            above.push_back(RECT{at.x, at.y, at.x + (s->rect.right - s->rect.left), at.y + (s->rect.bottom - s->rect.top)});
        }
        w = parent;
    }
    return above;
}

// Children of one window share its top-level surface, and a window's drawing stays under the
// siblings above it: what it drew where one of them lies goes back to what that one shows before
// the drawing is handed over to the screen. A back left stale by a swap needs no catch-up first:
// this writes only the front's own pixels into it, and a stale back hands nothing over.
void KeepWindowsAbove(WindowState& wm, HWND hwnd) {
    const Window* top = wm.Find(wm.TopLevelOf(hwnd));
    const auto clip = wm.DrawClip(hwnd);
    if (!top || !top->surface || !top->front || !clip)
        return;
    for (const RECT& r : WindowsAbove(wm, hwnd))
        if (RECT covered; IntersectRect(&covered, &r, &*clip))
            top->surface->CopyArea(*top->front, covered);
}

} // namespace

int ReleaseDC(HWND hwnd, HDC dc) {
    if (!dc)
        return 0;
    {
        WindowLock lock;
        WindowState& wm = *lock;
        if (hwnd && wm.Find(hwnd))
            KeepWindowsAbove(wm, hwnd);
        if (wm.HandOver(dc) || hwnd)
            wm.ScreenChanged();
    }
    DeleteDC(dc);
    return 1;
}

} // namespace ce
