#pragma once
// The frame of the phone's scrollable programs (device/stock/ScrollPrograms.h): a titled window
// between the taskbar and a soft-key menu bar, filled by one control that the program makes and
// fills, a message loop, "Top" bringing the control back to its start, and the end when "Done" is
// pressed or the window closes. A list's clicks (NM_CLICK -2, NM_DBLCLK -3) and activations
// (LVN_ITEMACTIVATE -114) are written to the stand-ins' log (device/stock/StandInLog.h) as
// "NAME 78 ITEM CODE", so a script or a test sees which row was tapped and in what order the
// notifications came.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControls.h"

#include <functional>
#include <string>

namespace travona::stock {

class ScrollProgram {
public:
    struct Look {
        std::u16string window_class;
        std::u16string title;
        std::u16string log_name;       // the stand-ins' log name of its notifications
        std::u16string control_class;  // the control that fills the window
        ce::DWORD control_style = 0;
        // Fills the control once it exists.
        std::function<void(ce::HWND control)> fill;
    };

    ScrollProgram(ce::HINSTANCE instance, Look look);
    ScrollProgram(const ScrollProgram&) = delete;
    ScrollProgram& operator=(const ScrollProgram&) = delete;

    bool Create();
    int Run();

    // Starts the program named by `look`, or brings its running copy forward.
    static int Main(ce::HINSTANCE instance, Look look);

private:
    ce::LRESULT WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    void Layout();
    void LogNotification(const ce::NMHDR& note);

    ce::HINSTANCE m_instance;
    Look m_look;
    ce::HWND m_window;
    ce::HWND m_control;
    ce::HWND m_menuBar;
};

} // namespace travona::stock
