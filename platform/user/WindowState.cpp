/*
 * Keeps a device's windows in a map by handle, with lists for z-order, and works out positions,
 * repaint areas and frame hand-over from them. NewWindow puts a window in; Unlink takes it out
 * with its children, its owned windows and what queues, hot keys and open DCs hold for it.
 * Invalidate gathers what must be painted and queues it for the window's thread, while HandOver
 * and CatchUpBack move frames between a window's two surfaces. The code takes no lock itself, so
 * callers must hold the device lock. Unlink leaves removed procedures in a graveyard, to be
 * destroyed after that lock is released.
 */
#include "platform/user/WindowState.h"

#include "platform/gdi/Surface.h"
#include "platform/kernel/Strings.h"
#include "platform/user/Rect.h"

#include <algorithm>

namespace ce {

std::unordered_map<std::uint32_t, Window> WindowState::TakeWindows() {
    m_topLevels.clear();
    return std::exchange(m_windows, {});
}

// A window marked `destroying` counts as gone here. Unlink and Subtree must still reach such
// windows, so they search m_windows directly.
Window* WindowState::Find(HWND hwnd) {
    auto it = m_windows.find(hwnd.value);
    return it == m_windows.end() || it->second.destroying ? nullptr : &it->second;
}

const Window* WindowState::Find(HWND hwnd) const {
    auto it = m_windows.find(hwnd.value);
    return it == m_windows.end() || it->second.destroying ? nullptr : &it->second;
}

// A process's own class wins over a platform class of the same name, whichever was added first, so
// the platform one is only remembered until the loop ends.
std::shared_ptr<WindowClass> WindowState::FindClass(const std::u16string& name, DWORD processId) const {
    std::shared_ptr<WindowClass> global;
    for (const auto& c : m_classes) {
        if (!EqualIgnoringCase(c->name, name))
            continue;
        if (c->process_id == processId)
            return c;
        if (c->process_id == 0)
            global = c;
    }
    return global;
}

ATOM WindowState::AddClass(const WNDCLASS& wc, DWORD processId) {
    if (!wc.lpszClassName)
        return 0;
    if (auto existing = FindClass(wc.lpszClassName, processId); existing && existing->process_id == processId)
        return 0;
    auto c = std::make_shared<WindowClass>();
    c->info = wc;
    c->name = wc.lpszClassName;
    if (wc.lpszMenuName)
        c->menu_name = wc.lpszMenuName;
    // The caller's strings may not outlive the call, so the pointers are turned to the class's own
    // copies. The class stays at one heap address, which keeps them valid when the shared_ptr
    // moves.
    c->info.lpszClassName = c->name.c_str();
    c->info.lpszMenuName = wc.lpszMenuName ? c->menu_name.c_str() : nullptr;
    c->process_id = processId;
    m_classes.push_back(std::move(c));
    return m_nextAtom++;
}

bool WindowState::RemoveClass(const std::u16string& name, DWORD processId) {
    auto it = std::find_if(m_classes.begin(), m_classes.end(), [&](const auto& c) {
        return c->process_id == processId && EqualIgnoringCase(c->name, name);
    });
    if (it == m_classes.end())
        return false;
    m_classes.erase(it);
    return true;
}

// Handles go up by 4: 0x00010020, 0x00010024 and so on. A child's parent must already be in
// m_windows, otherwise `at` throws.
HWND WindowState::NewWindow(Window window) {
    HWND handle{m_nextHandle};
    m_nextHandle += 4;
    window.handle = handle;
    const bool child = window.is_child();
    const HWND parent = window.parent;
    m_windows.emplace(handle.value, std::move(window));
    if (child) {
        // Children keep creation order, as dialogs rely on for their controls.
        m_windows.at(parent.value).children.push_back(handle);
    } else {
        PlaceTopLevel(handle, HWND_TOP);
    }
    return handle;
}

// Walks the tree with its own stack, pushing children in reverse so the top one comes off first.
// For A with children B and C, and D inside B, the result is A, B, D, C.
std::vector<HWND> WindowState::Subtree(HWND hwnd) const {
    std::vector<HWND> out;
    std::vector<HWND> stack{hwnd};
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        auto it = m_windows.find(h.value);
        if (it == m_windows.end())
            continue;
        out.push_back(h);
        for (auto c = it->second.children.rbegin(); c != it->second.children.rend(); ++c)
            stack.push_back(*c);
    }
    return out;
}

void WindowState::Unlink(HWND hwnd) {
    auto it = m_windows.find(hwnd.value);
    if (it == m_windows.end())
        return;
    const HWND parent = it->second.is_child() ? it->second.parent : HWND{};
    for (HWND h : Subtree(hwnd)) {
        auto w = m_windows.find(h.value);
        if (w == m_windows.end())
            continue;
        if (w->second.thread) {
            auto& q = QueueOf(*w->second.thread);
            std::erase(q.paint_pending, h);
            std::erase_if(q.timers, [&](const ThreadTimer& t) { return t.hwnd == h; });
        }
        std::erase_if(hot_keys, [&](const HotKey& k) { return k.hwnd == h; });
        std::erase_if(m_windowDcs, [&](const auto& dc) { return dc.second.top == h; });
        if (m_foreground == h)
            SetForeground(HWND{});
        for (HWND* slot : {&active, &focus, &capture})
            if (*slot == h)
                *slot = HWND{};
        m_graveyard.push_back(std::move(w->second.proc));
        m_windows.erase(w);
    }
    if (parent) {
        if (auto p = m_windows.find(parent.value); p != m_windows.end())
            std::erase(p->second.children, hwnd);
    } else {
        std::erase(m_topLevels, hwnd);
    }
    // Owned windows outlive nothing: their owner's end ends them too, as on the phone.
    std::vector<HWND> owned;
    // Collected first, because Unlink erases from m_windows and would upset this loop. An owned
    // window already removed on the way is ignored by its own Unlink.
    for (auto& [value, w] : m_windows)
        if (!w.is_child() && w.owner == hwnd)
            owned.push_back(w.handle);
    for (HWND h : owned)
        Unlink(h);
    // With no foreground window left, the first visible one in z-order takes its place; the owned
    // windows are already gone and cannot be picked.
    if (!m_foreground) {
        for (HWND h : m_topLevels)
            if (const Window* w = Find(h); w && w->visible()) {
                SetForeground(h);
                active = h;
                break;
            }
    }
    ScreenChanged();
}

void WindowState::PlaceTopLevel(HWND hwnd, HWND insertAfter) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    // Done before any iterator is taken, since erasing would invalidate it; it also means a window
    // asked to go after itself is not found and goes to the top of its group.
    std::erase(m_topLevels, hwnd);
    if (insertAfter == HWND_TOPMOST)
        w->ex_style |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
        w->ex_style &= ~WS_EX_TOPMOST;
    // Topmost windows stay above the others; within its group a window goes where it is asked.
    auto groupBegin = m_topLevels.begin();
    // The topmost windows form the front of the list. With T1, T2, A, B, a plain window C placed
    // after A has the group A, B and gives T1, T2, A, C, B.
    auto groupEnd = m_topLevels.begin();
    while (groupEnd != m_topLevels.end() && Find(*groupEnd) && Find(*groupEnd)->topmost())
        ++groupEnd;
    if (!w->topmost()) {
        groupBegin = groupEnd;
        groupEnd = m_topLevels.end();
    }
    std::vector<HWND>::iterator at = groupBegin;
    if (insertAfter == HWND_BOTTOM) {
        at = groupEnd;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto found = std::find(groupBegin, groupEnd, insertAfter);
        at = found == groupEnd ? groupBegin : found + 1;
    }
    m_topLevels.insert(at, hwnd);
    ScreenChanged();
}

void WindowState::PlaceChild(HWND hwnd, HWND insertAfter) {
    Window* w = Find(hwnd);
    if (!w || !w->is_child())
        return;
    Window* p = Find(w->parent);
    if (!p)
        return;
    std::erase(p->children, hwnd);
    auto at = p->children.begin();
    if (insertAfter == HWND_BOTTOM) {
        at = p->children.end();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto found = std::find(p->children.begin(), p->children.end(), insertAfter);
        at = found == p->children.end() ? p->children.begin() : found + 1;
    }
    p->children.insert(at, hwnd);
}

HWND WindowState::TopLevelOf(HWND hwnd) const {
    const Window* w = Find(hwnd);
    while (w && w->is_child())
        w = Find(w->parent);
    return w ? w->handle : HWND{};
}

bool WindowState::IsDescendant(HWND ancestor, HWND hwnd) const {
    for (const Window* w = Find(hwnd); w && w->is_child(); w = Find(w->parent))
        if (w->parent == ancestor)
            return true;
    return false;
}

// Adds the origins of all parents: a child at (5, 5) in a child at (10, 20) of a top-level window
// at (100, 200) lies at (115, 225).
RECT WindowState::ScreenRect(HWND hwnd) const {
    const Window* w = Find(hwnd);
    if (!w)
        return RECT{};
    RECT r = w->rect;
    for (const Window* p = w->is_child() ? Find(w->parent) : nullptr; p; p = p->is_child() ? Find(p->parent) : nullptr)
        OffsetRect(&r, p->rect.left, p->rect.top);
    return r;
}

// Stops before the top-level window's own origin, so the child from the ScreenRect example gets
// (15, 25): a place on the surface, not on the screen.
POINT WindowState::OffsetInTopLevel(HWND hwnd) const {
    POINT p{0, 0};
    for (const Window* w = Find(hwnd); w && w->is_child(); w = Find(w->parent)) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

bool WindowState::IsVisibleOnScreen(HWND hwnd) const {
    for (const Window* w = Find(hwnd); w; w = w->is_child() ? Find(w->parent) : nullptr) {
        if (!w->visible())
            return false;
        if (!w->is_child())
            return true;
    }
    return false;
}

bool WindowState::ParentPaintDue(HWND hwnd) {
    const Window* w = Find(hwnd);
    for (const Window* p = w && w->is_child() ? Find(w->parent) : nullptr; p;
         p = p->is_child() ? Find(p->parent) : nullptr) {
        if (!p->update || !p->thread || p->thread != w->thread)
            continue;
        const auto& pending = QueueOf(*p->thread).paint_pending;
        if (std::find(pending.begin(), pending.end(), p->handle) != pending.end())
            return true;
    }
    return false;
}

// No value means no such window; an empty rectangle means nothing of the window lies inside its
// parents. A child at (80, 0), 50 wide and 20 high, in a top-level window of 100 by 100 is cut
// from (80, 0, 130, 20) to (80, 0, 100, 20).
std::optional<RECT> WindowState::DrawClip(HWND hwnd) const {
    const Window* w = Find(hwnd);
    if (!w)
        return std::nullopt;
    const POINT origin = OffsetInTopLevel(hwnd);
    RECT clip{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
    for (const Window* c = w; c->is_child();) {
        const Window* p = Find(c->parent);
        if (!p)
            break;
        const POINT po = OffsetInTopLevel(p->handle);
        RECT pr{po.x, po.y, po.x + (p->rect.right - p->rect.left), po.y + (p->rect.bottom - p->rect.top)};
        if (!IntersectRect(&clip, &clip, &pr))
            return RECT{};
        c = p;
    }
    return clip;
}

void WindowState::Invalidate(HWND hwnd, const RECT* rect, Erase erase, Children children) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    RECT client{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT area = client;
    if (rect && !IntersectRect(&area, rect, &client))
        return;
    // One bounding rectangle is kept, not a region: (0, 0, 10, 10) and (20, 20, 30, 30) become (0,
    // 0, 30, 30).
    if (w->update)
        UnionRect(&*w->update, &*w->update, &area);
    else
        w->update = area;
    w->erase_pending = w->erase_pending || erase == Erase::Yes;
    if (w->thread) {
        auto& q = QueueOf(*w->thread);
        if (std::find(q.paint_pending.begin(), q.paint_pending.end(), hwnd) == q.paint_pending.end())
            q.paint_pending.push_back(hwnd);
        m_device.Wake(*w->thread);
    }
    if (children == Children::Include) {
        // A parent repaints over its children's places, so they paint again after it.
        for (HWND c : w->children) {
            const Window* cw = Find(c);
            if (!cw || !cw->visible())
                continue;
            RECT overlap;
            if (IntersectRect(&overlap, &area, &cw->rect)) {
                // Into the child's own coordinates: area (0, 0, 50, 50) over a child at (40, 40,
                // 80, 80) overlaps in (40, 40, 50, 50), passed on as (0, 0, 10, 10).
                OffsetRect(&overlap, -cw->rect.left, -cw->rect.top);
                Invalidate(c, &overlap, erase, Children::Include);
            }
        }
    }
}

void WindowState::OpenedWindowDc(HDC dc, HWND top, std::shared_ptr<Surface> back, RECT area) {
    m_windowDcs.insert_or_assign(dc.value, WindowDc{top, std::move(back), area});
}

bool WindowState::HandOver(HDC dc) {
    auto it = m_windowDcs.find(dc.value);
    if (it == m_windowDcs.end())
        return false;
    const WindowDc record = std::move(it->second);
    // Removed before the test for other DCs, so that any record still naming this window belongs
    // to another one.
    m_windowDcs.erase(it);
    Window* w = Find(record.top);
    // A DC opened before the window was resized drew on a surface that no longer shows.
    if (!w || !w->front || w->surface != record.back)
        return true;
    // Still stale: the DC drew nothing since the last swap, and the front already holds the newest frame.
    if (w->back_stale)
        return true;
    const RECT whole{0, 0, w->surface->width(), w->surface->height()};
    RECT covered;
    const bool coversWhole = IntersectRect(&covered, &record.area, &whole) && EqualRect(&covered, &whole);
    // Another DC open on the window may still draw on the back, or hand over from it: it must keep
    // drawing on the surface it was given, so only a DC alone on its window swaps.
    const bool alone = std::none_of(m_windowDcs.begin(), m_windowDcs.end(),
                                    [&](const auto& dc) { return dc.second.top == record.top; });
    if (coversWhole && alone) {
        std::swap(w->surface, w->front);
        w->back_stale = whole;
        ++m_flips;
        return true;
    }
    w->front->CopyArea(*record.back, record.area);
    return true;
}

void WindowState::CatchUpBack(HWND top, const Surface& back, const RECT* overwritten) {
    Window* w = Find(top);
    if (!w || !w->back_stale || !w->front || w->surface.get() != &back)
        return;
    RECT both;
    // The union equals `overwritten` only if that covers the stale part. Stale (0, 0, 100, 100)
    // and overwritten (0, 0, 100, 50) unite to 100 by 100, so the front is copied back first.
    const bool overwrites = overwritten && UnionRect(&both, overwritten, &*w->back_stale) &&
                            EqualRect(&both, overwritten);
    if (!overwrites) {
        w->surface->CopyArea(*w->front, *w->back_stale);
        ++m_catchUps;
    }
    w->back_stale.reset();
}

// Setting the same window again neither counts nor wakes, so a waiter sees a new count only for a
// real change.
void WindowState::SetForeground(HWND hwnd) {
    if (hwnd == m_foreground)
        return;
    m_foreground = hwnd;
    ++m_foregroundChanges;
    for (Thread* waiter : m_foregroundWaiters)
        m_device.Wake(*waiter);
}

// Must run under the device lock: WaitScreenChange checks the version under it, so the change
// cannot slip between its check and its sleep.
void WindowState::ScreenChanged() {
    ++m_screenVersion;
    m_screenChanged.notify_all();
}

ThreadMessages& WindowState::QueueOf(Thread& thread) {
    auto& messages = thread.messages();
    if (!messages)
        messages = std::make_unique<ThreadMessages>();
    return *messages;
}

// Top-level windows go first and take their subtrees along, including children made by other
// threads. The second pass finds what is left in other threads' windows.
void WindowState::RemoveThreadWindows(Thread& thread, const DeviceLockHeld& held) {
    std::vector<HWND> owned;
    for (auto& [value, w] : m_windows)
        if (w.thread == &thread && !w.is_child())
            owned.push_back(w.handle);
    for (HWND h : owned)
        Unlink(h);
    // Children that a thread made inside another thread's window go with their thread too.
    std::vector<HWND> children;
    for (auto& [value, w] : m_windows)
        if (w.thread == &thread)
            children.push_back(w.handle);
    for (HWND h : children)
        Unlink(h);
    if (const auto& messages = thread.messages()) {
        // Whoever waits for this thread's reply gets 0 rather than waiting for ever.
        for (auto& sent : messages->sent) {
            sent->done = true;
            if (sent->sender)
                m_device.Wake(*sent->sender);
        }
        messages->sent.clear();
    }
    std::erase_if(hot_keys, [&](const HotKey& k) { return k.thread_id == thread.id(); });
    // A process's classes end with its main thread; their procedures may hold the program's objects.
    Process& process = thread.process();
    const auto& threads = process.state(held).threads;
    // The main thread is taken to be the first in the process's list; with an empty list no thread
    // counts as main.
    const bool isMain = !threads.empty() && threads.front().get() == &thread;
    if (isMain) {
        // Moved out before the classes are erased, so the procedures are destroyed by
        // FlushGraveyard after the lock is released.
        for (auto& c : m_classes)
            if (c->process_id == process.id())
                m_graveyard.push_back(std::move(c->info.lpfnWndProc));
        std::erase_if(m_classes, [&](const auto& c) { return c->process_id == process.id(); });
    }
    // The input mode belongs to a process; it ends with the process's main thread.
    if (game_input_process == thread.process().id() && isMain)
        game_input_process = 0;
}

} // namespace ce
