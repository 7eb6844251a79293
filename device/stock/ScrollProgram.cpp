/*
 * Runs a one-control program from a Look: Main either brings the running copy forward or builds
 * the window, the control and the menu bar and then loops over messages. The window procedure
 * keeps the control as large as the client area, turns the menu's commands into scrolling or
 * closing, and passes the control's notifications on to the log. The window's end posts the quit
 * message that ends Run, so the object on Main's stack outlives its window.
 */
#include "device/stock/ScrollProgram.h"

#include "device/stock/ScrollPrograms.h"
#include "device/stock/Shell.h"
#include "device/stock/StandInLog.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

namespace travona::stock {

namespace {
constexpr ce::UINT kControlId = 1;
constexpr ce::UINT kMenuResource = 1;
} // namespace

ScrollProgram::ScrollProgram(ce::HINSTANCE instance, Look look) : m_instance(instance), m_look(std::move(look)) {}

int ScrollProgram::Main(ce::HINSTANCE instance, Look look) {
    // The class name alone identifies the running copy, so each program needs a class of its own.
    // look is still whole here; it is moved from only when no copy is found.
    if (const ce::HWND running = ce::FindWindow(look.window_class.c_str(), nullptr)) {
        ce::ShowWindow(running, ce::SW_SHOWNORMAL);
        ce::SetForegroundWindow(running);
        return 0;
    }
    ScrollProgram program(instance, std::move(look));
    if (!program.Create())
        return 1;
    return program.Run();
}

bool ScrollProgram::Create() {
    // The common control classes have to be registered before a control such as a list or tree can
    // be created by class name.
    ce::InitCommonControls();
    ce::WNDCLASS wc;
    wc.hInstance = m_instance;
    wc.lpszClassName = m_look.window_class.c_str();
    wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return WindowProc(h, m, w, l); };
    ce::RegisterClass(&wc);
    const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
    const int top = TaskbarHeight(width, height);
    // With a taskbar and a menu bar of 26 each on a screen 320 high, the window runs from 26 to
    // 294 and is 268 high.
    const int bottom = height - ce::MenuBarHeight(width, height);
    m_window = ce::CreateWindowEx(0, m_look.window_class.c_str(), m_look.title.c_str(), 0, 0, top, width, bottom - top,
                                  ce::HWND{}, ce::HMENU{}, m_instance, nullptr);
    if (!m_window)
        return false;
    m_control = ce::CreateWindowEx(0, m_look.control_class.c_str(), u"", ce::WS_CHILD | ce::WS_VISIBLE | m_look.control_style,
                                   0, 0, width, bottom - top, m_window, ce::HMENU{kControlId}, m_instance, nullptr);
    if (!m_control)
        return false;
    // The control is filled while the main window is still hidden, so the content is there when it
    // first appears. A Look without a fill function leaves the control empty.
    if (m_look.fill)
        m_look.fill(m_control);
    ce::SHMENUBARINFO bar;
    bar.hwndParent = m_window;
    bar.nToolBarId = kMenuResource;
    bar.hInstRes = m_instance;
    // A failure here does not stop the program; it runs on without a menu bar.
    if (ce::SHCreateMenuBar(&bar))
        m_menuBar = bar.hwndMB;
    ce::ShowWindow(m_window, ce::SW_SHOWNORMAL);
    ce::SetForegroundWindow(m_window);
    // The focus goes to the control, not the frame, so that keys reach the part that scrolls.
    ce::SetFocus(m_control);
    return true;
}

int ScrollProgram::Run() {
    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void ScrollProgram::Layout() {
    ce::RECT client;
    ce::GetClientRect(m_window, &client);
    // A size message can arrive while the window is being created, before there is a control to
    // move.
    if (m_control)
        ce::MoveWindow(m_control, 0, 0, client.right, client.bottom, ce::TRUE);
}

void ScrollProgram::LogNotification(const ce::NMHDR& note) {
    if (note.code != ce::NM_CLICK && note.code != ce::NM_DBLCLK && note.code != ce::LVN_ITEMACTIVATE)
        return;
    const int item = reinterpret_cast<const ce::NMITEMACTIVATE&>(note).iItem;
    // Each character is narrowed by itself, which keeps plain ASCII names such as "longlist"
    // intact and would garble others.
    std::string name(m_look.log_name.begin(), m_look.log_name.end());
    // The code is unsigned, so it passes through int first to stay negative in a wider LPARAM:
    // 0xFFFFFFFE is logged as -2, not 4294967294.
    ce::CurrentDevice().service<StandInLog>().Record(name, ce::WM_NOTIFY, static_cast<ce::WPARAM>(item),
                                                     static_cast<ce::LPARAM>(static_cast<int>(note.code)));
}

ce::LRESULT ScrollProgram::WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    switch (message) {
    case ce::WM_SIZE:
        Layout();
        return 0;
    case ce::WM_COMMAND:
        if (ce::LOWORD(wParam) == kScrollProgramDone) {
            // Destroying the window leads to WM_DESTROY below, which ends the loop. Closing it
            // takes the same way through the default procedure.
            ce::DestroyWindow(hwnd);
        } else if (ce::LOWORD(wParam) == kScrollProgramTop) {
            ce::SendMessage(m_control, ce::WM_VSCROLL, ce::SB_TOP, 0);
            ce::SendMessage(m_control, ce::WM_HSCROLL, ce::SB_LEFT, 0);
        }
        return 0;
    case ce::WM_NOTIFY:
        // Notifications from other windows, such as the menu bar, are dropped, as is a null
        // pointer.
        if (const auto* note = reinterpret_cast<const ce::NMHDR*>(lParam); note && note->hwndFrom == m_control)
            LogNotification(*note);
        return 0;
    case ce::WM_ERASEBKGND:
        return 1;
    case ce::WM_DESTROY:
        ce::PostQuitMessage(0);
        return 0;
    default:
        return ce::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace travona::stock
