#pragma once
// What the window manager knows: every window of a device, its classes, z-order, activation, focus
// and capture, and the message traffic between threads. It is guarded by the device lock and reached
// only through a WindowLock, which holds that lock for as long as it lives.

#include "platform/kernel/Device.h"
#include "platform/user/MessageSpy.h"
#include "platform/user/ThreadMessages.h"
#include "platform/user/User.h"

#include <array>
#include <condition_variable>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce {

class Surface;

struct WindowClass {
    WNDCLASS info;
    std::u16string name;
    std::u16string menu_name;
    DWORD process_id = 0; // 0 for the platform's own classes, visible to every process
    // Non-zero: a window of the class takes taps only with one of these styles; without, a tap goes
    // to whatever lies beneath it, as to a window that is not there.
    DWORD taps_need_style = 0;
};

// One scroll bar of a window (platform/user/ScrollBars.h).
struct ScrollBarState {
    bool given = false; // set once scroll information was given for it
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int track = 0;
};

struct Window {
    HWND handle;
    std::shared_ptr<WindowClass> window_class;
    std::u16string title;
    DWORD style = 0;
    DWORD ex_style = 0;
    LONG id = 0;
    LONG user_data = 0;
    std::vector<LONG> extra;
    RECT rect;              // relative to the parent's client area, or the screen for a top-level window
    HWND parent;            // null for a top-level window
    HWND owner;
    std::vector<HWND> children; // in z-order, top first
    Thread* thread = nullptr;
    DWORD process_id = 0;
    WNDPROC proc;
    bool enabled = true;
    bool destroying = false;
    bool destroy_begun = false; // DestroyWindow is ending it (its owned windows first)
    std::array<ScrollBarState, 2> scroll_bars; // SB_HORZ, SB_VERT
    std::optional<RECT> update; // client coordinates
    bool erase_pending = false;
    // Top-level windows only. Window DCs draw on `surface` without the lock; releasing one hands what
    // it covered over to `front` under the lock, and the screen is composed from `front` alone, so a
    // frame half painted never shows. A hand-over of the whole surface by the window's only open DC
    // swaps the two instead of copying; `surface` then holds an older frame in `back_stale` until a
    // DC's first drawing brings it up to date (or overwrites it whole).
    std::shared_ptr<Surface> surface;
    std::shared_ptr<Surface> front;
    std::optional<RECT> back_stale;
    // Set by WM_SETICON: ICON_SMALL, ICON_BIG. The window does not own them.
    std::array<HICON, 2> icons{};

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool topmost() const { return (ex_style & WS_EX_TOPMOST) != 0; }
    bool is_child() const { return (style & WS_CHILD) != 0 && parent; }
};

// A pseudo handle for the desktop: the root of every top-level window.
inline constexpr HWND kDesktopRoot{0x00000010u};

class WindowState {
public:
    explicit WindowState(Device& device) : m_device(device) {}
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    Device& device() { return m_device; }

    Window* Find(HWND hwnd);
    const Window* Find(HWND hwnd) const;
    std::shared_ptr<WindowClass> FindClass(const std::u16string& name, DWORD processId) const;
    ATOM AddClass(const WNDCLASS& wc, DWORD processId);
    bool RemoveClass(const std::u16string& name, DWORD processId);

    HWND NewWindow(Window window); // links it into the tree, returns its handle
    void Unlink(HWND hwnd);        // removes it and its children from the tree, no messages
    // Procedures of removed windows may carry a program's objects, whose destruction may call the
    // platform; they are kept until the caller has let go of the lock (WindowManager::FlushGraveyard).
    std::vector<WNDPROC> TakeGraveyard() { return std::exchange(m_graveyard, {}); }
    // Everything, for the device's shutdown: the windows go outside the lock.
    std::unordered_map<std::uint32_t, Window> TakeWindows();
    // The windows, queued sends, hot keys and, with its main thread, the classes of an ending thread.
    void RemoveThreadWindows(Thread& thread, const DeviceLockHeld& held);
    std::vector<HWND> Subtree(HWND hwnd) const; // the window and its descendants, parent first

    const std::vector<HWND>& top_levels() const { return m_topLevels; } // top first
    void PlaceTopLevel(HWND hwnd, HWND insertAfter);
    void PlaceChild(HWND hwnd, HWND insertAfter);

    // Where a window lies on the screen, and the part of its top-level surface it may draw in.
    RECT ScreenRect(HWND hwnd) const;
    HWND TopLevelOf(HWND hwnd) const;
    bool IsDescendant(HWND ancestor, HWND hwnd) const;
    bool IsVisibleOnScreen(HWND hwnd) const;
    // Whether a parent of `hwnd` on its thread still waits for its paint, which will cover `hwnd`'s place.
    bool ParentPaintDue(HWND hwnd);
    std::optional<RECT> DrawClip(HWND hwnd) const; // in top-level coordinates
    POINT OffsetInTopLevel(HWND hwnd) const;

    // The foreground window. Every change counts one and wakes the threads waiting for a change
    // (platform/user/ForegroundWait.h).
    HWND foreground() const { return m_foreground; }
    void SetForeground(HWND hwnd);
    DWORD foreground_changes() const { return m_foregroundChanges; }
    void AddForegroundWaiter(Thread& thread) { m_foregroundWaiters.push_back(&thread); }
    void RemoveForegroundWaiter(Thread& thread) { std::erase(m_foregroundWaiters, &thread); }

    HWND active;
    HWND focus;
    HWND capture;

    enum class Erase : bool { No, Yes };
    enum class Children : bool { Skip, Include };
    void Invalidate(HWND hwnd, const RECT* rect, Erase erase, Children children);
    void ScreenChanged();
    std::uint64_t screen_version() const { return m_screenVersion; }
    std::condition_variable_any& screen_changed() { return m_screenChanged; }

    // A window DC on `top`'s back surface covering `area` (top-level coordinates); handing it over
    // copies that area to the front surface, or swaps the two surfaces when the DC covered the whole
    // of it and no other DC is open on the window. Returns false for a DC that is not a window DC.
    void OpenedWindowDc(HDC dc, HWND top, std::shared_ptr<Surface> back, RECT area);
    bool HandOver(HDC dc);
    // Brings the stale part of `top`'s back surface up to date from its front one, unless
    // `overwritten` (top-level coordinates) covers all of it; only while `back` is still that surface.
    void CatchUpBack(HWND top, const Surface& back, const RECT* overwritten = nullptr);
    // How many frames were handed over by a swap, and how many stale backs were copied up to date.
    std::uint64_t flips() const { return m_flips; }
    std::uint64_t catch_ups() const { return m_catchUps; }
    // Composition counts itself, so that what reads the screen can be seen not to compose it needlessly.
    void CountComposition() { ++m_compositions; }
    std::uint64_t compositions() const { return m_compositions; }

    ThreadMessages& QueueOf(Thread& thread);

    // Hot keys: (modifiers, key) -> window and id.
    struct HotKey {
        HWND hwnd;
        int id = 0;
        UINT modifiers = 0;
        UINT key = 0;
        DWORD thread_id = 0;
        // The shell's hold on a button, which any program's hot key on the same key goes before.
        bool yields = false;
        // The shell's hold that UnregisterFunc1 puts below the programs' hot keys instead of ending.
        bool yields_when_freed = false;
    };
    std::vector<HotKey> hot_keys;

    // The type of every MessageBeep, in order.
    std::vector<UINT> beeps;
    // The process that holds the game API's input mode, 0 for none.
    DWORD game_input_process = 0;

    // What chosen windows received, for the console's `spy`.
    MessageSpy spy;

private:
    Device& m_device;
    HWND m_foreground;
    DWORD m_foregroundChanges = 0;
    std::vector<Thread*> m_foregroundWaiters;
    std::unordered_map<std::uint32_t, Window> m_windows;
    std::vector<HWND> m_topLevels;
    std::vector<WNDPROC> m_graveyard;
    std::vector<std::shared_ptr<WindowClass>> m_classes;
    std::uint32_t m_nextHandle = 0x00010020;
    ATOM m_nextAtom = 0xC000;
    std::uint64_t m_screenVersion = 1;
    std::uint64_t m_compositions = 0;
    std::uint64_t m_flips = 0;
    std::uint64_t m_catchUps = 0;
    struct WindowDc {
        HWND top;
        std::shared_ptr<Surface> back;
        RECT area;
    };
    std::unordered_map<std::uint32_t, WindowDc> m_windowDcs; // by DC handle
    std::condition_variable_any m_screenChanged;
};

} // namespace ce
