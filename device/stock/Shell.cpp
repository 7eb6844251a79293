/*
 * Runs the phone's shell as one process with three windows: a desktop showing the date, a child
 * window on it for the Today item, and a topmost taskbar with clock and status. ShellMain
 * publishes the services' state, builds the windows through ShellProgram, then pumps messages, so
 * painting, timer ticks and hot keys are handled on that one thread. Hot keys arrive at the
 * taskbar's procedure, which hands them to the phone program, the program in front or a newly
 * started one. Registry changes and rotation arrive at the desktop's, which repaints the taskbar
 * or lays the three windows out again.
 */
#include "device/stock/Shell.h"

#include "device/stock/HardwareButtons.h"
#include "device/stock/PhoneProgram.h"
#include "device/stock/SoftKeys.h"
#include "device/stock/StandInLog.h"
#include "device/stock/TaskbarStatus.h"
#include "device/stock/StockPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/bluetooth/BluetoothService.h"
#include "platform/services/telephony/LineService.h"
#include "platform/services/power/PowerManager.h"
#include "platform/services/state/StateValues.h"
#include "platform/services/telephony/TelephonyService.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/ShellHotKeys.h"
#include "platform/user/User.h"
#include "shared/TodayItem.h"

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace travona::stock {

namespace {

constexpr ce::UINT kSettingChangeRotation = 0x3002;
constexpr ce::UINT TIMER_TASKBAR_CLOCK = 1;
constexpr ce::UINT kTaskbarClockPeriod = 1000; // the clock shows minutes; a second keeps it prompt
// To the desktop (whose messages are not logged): a state value that the taskbar shows changed.
constexpr ce::UINT kStateChanged = ce::WM_USER + 1;
// The lParam of a posted key message: repeat count 1 on the press; the release adds bits 30 and
// 31, key was down and is going up, for receivers that test them.
constexpr ce::LPARAM kKeyDownBits = 1;
constexpr ce::LPARAM kKeyUpBits = static_cast<ce::LPARAM>(0xC0000001u);

// Each value serves both as key and as hot-key id, so the wParam of WM_HOTKEY can be compared with
// key codes directly.
constexpr std::array<ce::UINT, 10> kHardwareButtons = {ce::VK_F18, ce::VK_F6, ce::VK_F10, ce::VK_F7, ce::VK_F1,
                                                       ce::VK_LWIN, ce::VK_ESCAPE, ce::VK_F2, ce::VK_F3, ce::VK_F4};

bool IsApplicationButton(ce::UINT virtualKey) {
    return virtualKey >= kFirstApplicationButton && virtualKey <= kLastApplicationButton;
}

constexpr ce::COLORREF kTodayBackground = ce::RGB(0xF4, 0xF7, 0xFB);
constexpr ce::COLORREF kTodayBand = ce::RGB(0x2B, 0x5B, 0x9B);
constexpr ce::COLORREF kTodayText = ce::RGB(0x1C, 0x2A, 0x3A);
constexpr ce::COLORREF kTaskbarColor = ce::RGB(0x10, 0x24, 0x48);
constexpr ce::COLORREF kTaskbarText = ce::RGB(0xFF, 0xFF, 0xFF);

constexpr std::array<const char16_t*, 7> kWeekdays = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                      u"Thursday", u"Friday", u"Saturday"};
constexpr std::array<const char16_t*, 12> kMonths = {u"January", u"February", u"March",     u"April",
                                                     u"May",     u"June",     u"July",      u"August",
                                                     u"September", u"October", u"November", u"December"};

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The shorter side decides, so turning the screen keeps the scale: 240x320 and 320x240 give 1,
// 480x640 and 640x480 give 2.
int Scale(int width, int height) { return std::min(width, height) >= 480 ? 2 : 1; }

// The shell's windows and what they show. One per shell process.
class ShellProgram {
public:
    explicit ShellProgram(ce::HINSTANCE instance) : m_instance(instance) {}

    // Order matters: classes before windows, the desktop before its child, and the taskbar before
    // the timer and hot keys bound to it. The result reports on the three windows alone; a failed
    // timer, notification or hot key does not stop the shell.
    bool Create() {
        // One structure is registered three times with a new procedure and name. The procedures
        // capture this, so the object must outlive its windows; ShellMain keeps it on its stack
        // through the message loop.
        ce::WNDCLASS wc;
        wc.hInstance = m_instance;
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return DesktopProc(h, m, w, l); };
        wc.lpszClassName = travona::kDesktopClass;
        ce::RegisterClass(&wc);
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return TaskbarProc(h, m, w, l); };
        wc.lpszClassName = kTaskbarClass;
        ce::RegisterClass(&wc);
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return TodayItemProc(h, m, w, l); };
        wc.lpszClassName = travona::kTodayItemClass;
        ce::RegisterClass(&wc);

        const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
        const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
        m_desktop = ce::CreateWindowEx(0, travona::kDesktopClass, travona::kDesktopTitle, ce::WS_VISIBLE, 0, 0, width,
                                       height, ce::HWND{}, ce::HMENU{}, m_instance, nullptr);
        const int bar = TaskbarHeight(width, height);
        // Sits right below the date band that PaintToday draws: at 240x320 the bar takes rows 0 to
        // 26, the band 26 to 66 and this item 66 to 126. Relayout repeats the same sums and must
        // change along with them.
        m_todayItem = ce::CreateWindowEx(0, travona::kTodayItemClass, u"", ce::WS_CHILD | ce::WS_VISIBLE, 0,
                                         bar + 40 * Scale(width, height), width, 60 * Scale(width, height), m_desktop,
                                         ce::HMENU{}, m_instance, nullptr);
        m_taskbar = ce::CreateWindowEx(ce::WS_EX_TOPMOST, kTaskbarClass, u"", ce::WS_VISIBLE, 0, 0, width, bar,
                                       ce::HWND{}, ce::HMENU{}, m_instance, nullptr);
        ce::SetWindowPos(m_desktop, ce::HWND_BOTTOM, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
        ce::SetForegroundWindow(m_desktop);
        ce::SetTimer(m_taskbar, TIMER_TASKBAR_CLOCK, kTaskbarClockPeriod);
        // The taskbar repaints on a change of what it shows, never by looking again and again.
        for (const StateSource& source : TaskbarStateSources()) {
            ce::HREGNOTIFY notification;
            // The message goes to the desktop because TaskbarProc records whatever arrives from
            // WM_USER up, and these would mix with what the suite sends the taskbar. Handles are
            // kept for successful registrations only.
            if (ce::RegistryNotifyWindow(source.root, source.key, source.name, m_desktop, kStateChanged, 0, nullptr,
                                         &notification) == ce::ERROR_SUCCESS)
                m_notifications.push_back(notification);
        }
        // The shell holds the hardware buttons as hot keys, as the phone's shell does; a program that
        // wants them must free them first. The lock screen frees every one each time it locks, and
        // the phone works as before once it unlocks, so a freed hold waits beneath the program's.
        for (ce::UINT key : kHardwareButtons)
            ce::RegisterShellHotKey(m_taskbar, static_cast<int>(key), ce::MOD_WIN, key,
                                    ce::ShellHold::UntilFreed);
        // The application buttons start what their keys name, on the release, so that holding one
        // starts its program once. A program's own hot key on a button goes first.
        for (ce::UINT key = kFirstApplicationButton; key <= kLastApplicationButton; ++key)
            ce::RegisterShellHotKey(m_taskbar, static_cast<int>(key), ce::MOD_WIN | ce::MOD_KEYUP, key);
        return m_desktop && m_taskbar && m_todayItem;
    }

private:
    ce::LRESULT DesktopProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
        switch (message) {
        case ce::WM_PAINT:
            PaintToday(hwnd);
            return 0;
        case ce::WM_ERASEBKGND:
            return 1;
        case ce::WM_SETTINGCHANGE:
            if (wParam == kSettingChangeRotation)
                Relayout();
            return 0;
        case kStateChanged:
            // Only marks the taskbar; PaintTaskbar reads the values afresh, so several changes
            // before the next paint cost one repaint.
            ce::InvalidateRect(m_taskbar, nullptr, ce::FALSE);
            return 0;
        case ce::WM_TIMECHANGE:
            ce::InvalidateRect(hwnd, nullptr, ce::FALSE); // the date
            return 0;
        case ce::WM_CLOSE:
            return 0; // the desktop stays
        default:
            return ce::DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    ce::LRESULT TaskbarProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
        // Recorded and then still handled below. WM_HOTKEY, WM_TIMER and WM_PAINT lie under
        // WM_USER, so they stay out of the log.
        if (message >= ce::WM_USER)
            ce::CurrentDevice().service<StandInLog>().Record("hhtaskbar", message, wParam, lParam);
        switch (message) {
        case ce::WM_PAINT:
            PaintTaskbar(hwnd);
            return 0;
        case ce::WM_ERASEBKGND:
            return 1;
        case ce::WM_TIMECHANGE:
            ce::InvalidateRect(hwnd, nullptr, ce::FALSE);
            return 0;
        case ce::WM_TIMER: {
            ce::SYSTEMTIME now;
            ce::GetLocalTime(&now);
            // The tick comes each second, but the bar is repainted only when the time differs from
            // what PaintTaskbar last drew, about once a minute.
            if (now.wMinute != m_shownMinute || now.wHour != m_shownHour)
                ce::InvalidateRect(hwnd, nullptr, ce::FALSE);
            return 0;
        }
        // wParam is the id given at registration, which is the key code. A held button that
        // matches none of the tests below is used up here without effect.
        case ce::WM_HOTKEY:
            // Talk and End are the phone program's to act on, whoever holds the buttons.
            if (wParam == kTalkKey || wParam == kEndKey) {
                if (const ce::HWND phone = ce::FindWindow(kPhoneCallClass, kPhoneCallTitle))
                    ce::PostMessage(phone, ce::WM_KEYDOWN, wParam, 1);
            }
            if (IsSoftKey(static_cast<ce::UINT>(wParam)))
                ForwardSoftKey(static_cast<ce::UINT>(wParam));
            if (wParam == ce::VK_ESCAPE)
                ForwardBackKey();
            // The modifiers in the low word of lParam tell a release from a press; a hot key
            // without MOD_KEYUP starts nothing.
            if (IsApplicationButton(static_cast<ce::UINT>(wParam)) && (ce::LOWORD(lParam) & ce::MOD_KEYUP))
                StartButtonProgram(static_cast<ce::UINT>(wParam));
            return 0;
        case ce::WM_CLOSE:
            return 0;
        default:
            return ce::DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    ce::LRESULT TodayItemProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
        // The suite's messages are all WM_USER-based or above; the system's own traffic is not logged.
        if (message >= ce::WM_USER) {
            ce::CurrentDevice().service<StandInLog>().Record("lumidesk", message, wParam, lParam);
            // TodayObservers returns a copy taken under the log's lock, so observers run with the
            // lock free and may use the log themselves; one added during the loop is first called
            // for the next message.
            for (const auto& observer : ce::CurrentDevice().service<StandInLog>().TodayObservers())
                observer(message, wParam, lParam);
            return 0;
        }
        switch (message) {
        case ce::WM_PAINT: {
            ce::PAINTSTRUCT ps;
            ce::HDC dc = ce::BeginPaint(hwnd, &ps);
            ce::RECT client;
            ce::GetClientRect(hwnd, &client);
            Fill(dc, client, ce::RGB(0xE6, 0xEE, 0xF8));
            const int scale = Scale(ce::GetSystemMetrics(ce::SM_CXSCREEN), ce::GetSystemMetrics(ce::SM_CYSCREEN));
            ce::RECT text = client;
            text.left += 8 * scale;
            DrawLabel(dc, u"Travona", text, ce::DT_LEFT | ce::DT_VCENTER | ce::DT_SINGLELINE, 13 * scale, true,
                       kTodayText);
            ce::EndPaint(hwnd, &ps);
            return 0;
        }
        case ce::WM_ERASEBKGND:
            return 1;
        default:
            return ce::DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    // Back is the program's in front: its focus window takes it as the key it is.
    static void ForwardBackKey() {
        // The focus window comes first, the foreground window is the fallback, and with neither
        // the press is dropped. Down and up are both posted, in that order, since a program may
        // act on either.
        ce::HWND target = ce::GetFocus();
        if (!target)
            target = ce::GetForegroundWindow();
        if (!target)
            return;
        ce::PostMessage(target, ce::WM_KEYDOWN, ce::VK_ESCAPE, kKeyDownBits);
        ce::PostMessage(target, ce::WM_KEYUP, ce::VK_ESCAPE, kKeyUpBits);
    }

    // What a button's key names: a program, or a shortcut to one, with its arguments after a quoted path.
    void StartButtonProgram(ce::UINT virtualKey) {
        const auto command = ButtonCommand(virtualKey);
        if (!command)
            return;
        std::u16string file = *command;
        std::u16string parameters;
        // The value "\Windows\A.exe" -n, quotes included, gives the file \Windows\A.exe and the
        // parameters -n. Without an opening quote the whole value is the file, spaces included.
        if (file.front() == u'"') {
            const auto close = file.find(u'"', 1);
            if (close != std::u16string::npos) {
                parameters = file.substr(close + 1);
                file = file.substr(1, close - 1);
                // Strips the blanks after the closing quote. When nothing else follows,
                // find_first_not_of returns npos, and min turns that into the length, so the whole
                // string is erased.
                parameters.erase(0, std::min(parameters.find_first_not_of(u' '), parameters.size()));
            }
        }
        // The two pointers lead into the local strings, which live until the call returns. The
        // result is not looked at and the flag suppresses error boxes, so a failed start shows
        // nothing.
        ce::SHELLEXECUTEINFO info;
        info.fMask = ce::SEE_MASK_FLAG_NO_UI;
        info.lpFile = file.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = ce::SW_SHOW;
        ce::ShellExecuteEx(&info);
    }

    void PaintToday(ce::HWND hwnd) {
        ce::PAINTSTRUCT ps;
        ce::HDC dc = ce::BeginPaint(hwnd, &ps);
        ce::RECT client;
        ce::GetClientRect(hwnd, &client);
        const int scale = Scale(client.right, client.bottom);
        Fill(dc, client, kTodayBackground);
        const int bar = TaskbarHeight(client.right, client.bottom);
        ce::RECT band{0, bar, client.right, bar + 40 * scale};
        Fill(dc, band, kTodayBand);
        ce::SYSTEMTIME now;
        ce::GetLocalTime(&now);
        // The remainders keep both indexes inside the tables. Months count from 1: January gives
        // 12 % 12 = 0, December 23 % 12 = 11.
        const std::u16string date = std::u16string(kWeekdays[now.wDayOfWeek % 7]) + u", " +
                                    kMonths[(now.wMonth + 11) % 12] + u" " + Ascii(std::to_string(now.wDay)) + u", " +
                                    Ascii(std::to_string(now.wYear));
        ce::RECT dateBox = band;
        dateBox.left += 8 * scale;
        DrawLabel(dc, date, dateBox, ce::DT_LEFT | ce::DT_VCENTER | ce::DT_SINGLELINE, 12 * scale, true,
                   ce::RGB(0xFF, 0xFF, 0xFF));
        ce::RECT hint{0, client.bottom - 30 * scale, client.right, client.bottom};
        DrawLabel(dc, u"Today", hint, ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE, 11 * scale, false,
                   ce::RGB(0x70, 0x80, 0x90));
        ce::EndPaint(hwnd, &ps);
    }

    void PaintTaskbar(ce::HWND hwnd) {
        ce::PAINTSTRUCT ps;
        ce::HDC dc = ce::BeginPaint(hwnd, &ps);
        ce::RECT client;
        ce::GetClientRect(hwnd, &client);
        // Scale() would not do here: it goes by the shorter side, and a bar of 26 or 52 rows would
        // give 1 either way. The bar's height itself tells the scale, 52 rows meaning 2.
        const int scale = client.bottom >= 2 * kTaskbarRows ? 2 : 1;
        Fill(dc, client, kTaskbarColor);
        ce::SYSTEMTIME now;
        ce::GetLocalTime(&now);
        m_shownHour = now.wHour;
        m_shownMinute = now.wMinute;
        char clock[16];
        std::snprintf(clock, sizeof clock, "%d:%02d", now.wHour, now.wMinute);
        ce::RECT right = client;
        right.right -= 6 * scale;
        DrawLabel(dc, Ascii(clock), right, ce::DT_RIGHT | ce::DT_VCENTER | ce::DT_SINGLELINE, 12 * scale, true,
                   kTaskbarText);
        // The clock is measured with the size and weight it was drawn with. On a bar 240 wide at
        // scale 1 its right edge is 234; a clock 30 wide starts at 204, and the status is given
        // 198.
        const int clockLeft = right.right - MeasureLabelWidth(dc, Ascii(clock), 12 * scale, true);
        PaintTaskbarStatus(dc, TaskbarState::Read(), clockLeft - 6 * scale, client.bottom, scale);
        ce::RECT left = client;
        left.left += 6 * scale;
        DrawLabel(dc, u"Start", left, ce::DT_LEFT | ce::DT_VCENTER | ce::DT_SINGLELINE, 12 * scale, true,
                   kTaskbarText);
        ce::EndPaint(hwnd, &ps);
    }

    // Moves the existing windows rather than making new ones, so the hot keys, timer and
    // notifications bound to their handles stay in force.
    void Relayout() {
        const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
        const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
        const int bar = TaskbarHeight(width, height);
        ce::MoveWindow(m_desktop, 0, 0, width, height, ce::TRUE);
        ce::MoveWindow(m_taskbar, 0, 0, width, bar, ce::TRUE);
        ce::MoveWindow(m_todayItem, 0, bar + 40 * Scale(width, height), width, 60 * Scale(width, height), ce::TRUE);
        ce::InvalidateRect(m_desktop, nullptr, ce::TRUE);
        ce::InvalidateRect(m_taskbar, nullptr, ce::TRUE);
    }

    ce::HINSTANCE m_instance;
    ce::HWND m_desktop;
    ce::HWND m_taskbar;
    ce::HWND m_todayItem;
    // No real time matches -1, so a tick before the first paint asks for one.
    int m_shownHour = -1;
    int m_shownMinute = -1;
    std::vector<ce::HREGNOTIFY> m_notifications; // live as long as the shell
};

// The state values in the registry outlive a boot and the services' state does not: at its start the
// shell publishes what the services hold now, and they publish each change from here on.
void PublishPhoneState(ce::Device& device) {
    const auto& power = device.service<ce::PowerManager>();
    ce::PublishPowerState(device, power.battery_percent(), power.ac_line());
    ce::PublishState(device, ce::kPhoneStateKey, ce::kCallStateValue,
                     static_cast<ce::DWORD>(device.service<ce::TelephonyService>().call().state));
    ce::PublishState(device, ce::kPhoneStateKey, ce::kRadioStateValue,
                     ce::RadioStateValue(device.service<ce::LineService>().equipment_state()));
    ce::PublishState(device, ce::kBluetoothStateKey, ce::kBluetoothModeValue,
                     device.service<ce::BluetoothService>().mode());
}

} // namespace

int TaskbarHeight(int screenWidth, int screenHeight) { return kTaskbarRows * Scale(screenWidth, screenHeight); }

// Publishing comes first, so the registry holds the current values before the taskbar paints them.
// The desktop and taskbar ignore WM_CLOSE; the loop goes on until a quit message, whose code is
// returned. A failed Create returns 1.
int ShellMain(ce::HINSTANCE instance, const std::u16string&, int) {
    PublishPhoneState(ce::CurrentDevice());
    ShellProgram shell(instance);
    if (!shell.Create())
        return 1;
    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace travona::stock
