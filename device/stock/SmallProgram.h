#pragma once
// The frame of the phone's small programs (browser, media player, notes, contacts, file explorer,
// Control Panel and the suite's two sibling programs): one titled top-level window below the
// taskbar, a heading band and a few lines of text, a message loop, and the end when the window
// closes. A program fills in its look; what it does beyond showing is its own.

#include "platform/kernel/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace travona::stock {

class SmallProgram {
public:
    struct Look {
        std::u16string window_class;
        std::u16string title;
        std::u16string heading;
        std::vector<std::u16string> lines;
    };

    SmallProgram(ce::HINSTANCE instance, Look look);
    virtual ~SmallProgram() = default;
    SmallProgram(const SmallProgram&) = delete;
    SmallProgram& operator=(const SmallProgram&) = delete;

    // Makes and shows the window in front; false when it cannot be made.
    bool Create();
    int Run();

    ce::HWND window() const { return m_window; }
    // Changes what the window shows (a second start of a single-instance program).
    void Show(Look look);

    // A running copy's window of this class, brought to the front; null when none runs.
    static ce::HWND BringForward(const std::u16string& windowClass);

protected:
    // A program's own messages; return true when handled.
    virtual bool OnMessage(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result);
    // What shows below the heading band, from `top` down: the look's lines, or a program's own.
    virtual void PaintBody(ce::HDC dc, const ce::RECT& client, int top);

private:
    ce::LRESULT WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    void Paint(ce::HWND hwnd);

    ce::HINSTANCE m_instance;
    Look m_look;
    ce::HWND m_window;
};

} // namespace travona::stock
