#include "lock/MainFrame.h"

#include "lock/Elements.h"
#include "lock/LockDown.h"
#include "lock/LockMessages.h"
#include "shared/LockContract.h"
#include "support/WindowDC.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/services/power/PowerNotifications.h"
#include "platform/user/User.h"

#include <string>

namespace lockveil {

namespace {

// How long an offered call waits before the lock screen draws its call panel.
constexpr ce::DWORD kCallPanelDelay = 400;

// A press at or above this row (screen pixels, not scaled) ends the program.
constexpr int kExitGestureLastRow = 25;

// Power transitions that may show the lock screen, compared for equality: a flag word that adds
// any other flag to these is a different transition.
constexpr ce::DWORD kSuspendFlags = ce::POWER_STATE_SUSPEND;
constexpr ce::DWORD kUnattendedFlags = ce::POWER_STATE_UNATTENDED;
constexpr ce::DWORD kPasswordFlags = ce::POWER_STATE_PASSWORD;
constexpr ce::DWORD kBacklightOffFlags = 0x10010000;
constexpr ce::DWORD kBacklightOffIdleFlags = 0x12010000;
constexpr ce::LPARAM kBacklightStateInitial = 'b'; // the state "backlightoff"

int StylusX(ce::LPARAM lParam) {
    return static_cast<short>(ce::LOWORD(static_cast<std::uintptr_t>(lParam)));
}
int StylusY(ce::LPARAM lParam) {
    return static_cast<short>(ce::HIWORD(static_cast<std::uintptr_t>(lParam)));
}


} // namespace

using Entry = ce::ui::MessageEntry<CMainFrame>;

const std::array<Entry, 24> CMainFrame::kMessageMap = {{
    {ce::WM_CREATE, &CMainFrame::OnCreate},
    {ce::WM_DESTROY, &CMainFrame::OnDestroy},
    {ce::WM_ACTIVATE, &CMainFrame::OnActivate},
    {ce::WM_PAINT, &CMainFrame::OnPaint},
    {ce::WM_ERASEBKGND, &CMainFrame::OnEraseBkgnd},
    {ce::WM_SETTINGCHANGE, &CMainFrame::OnSettingChange},
    {ce::WM_TIMER, &CMainFrame::OnTimer},
    {ce::WM_MOUSEMOVE, &CMainFrame::OnMouseMove},
    {ce::WM_LBUTTONDOWN, &CMainFrame::OnLButtonDown},
    {ce::WM_LBUTTONUP, &CMainFrame::OnLButtonUp},
    {LSM_MISSEDCALLS, &CMainFrame::OnMissedCalls},
    {LSM_UNREADEMAIL, &CMainFrame::OnUnreadEmail},
    {LSM_UNREADSMS, &CMainFrame::OnUnreadSms},
    {LSM_SIGNAL, &CMainFrame::OnSignal},
    {LSM_HIDEMSGPANEL, &CMainFrame::OnHideMsgPanel},
    {LSM_BATTERYPERCENT, &CMainFrame::OnBatteryPercent},
    {LSM_POWERTRANSITION, &CMainFrame::OnPowerTransition},
    {LSM_SHOW, &CMainFrame::OnShow},
    {LSM_DISPLAYSETTINGS, &CMainFrame::OnDisplaySettings},
    {LSM_CALLSTARTED, &CMainFrame::OnCallStarted},
    {LSM_CALLENDED, &CMainFrame::OnCallEnded},
    {LSM_CALLCONNECTED, &CMainFrame::OnCallConnected},
    {ce::WM_HOTKEY, &CMainFrame::OnHotKey},
    {LSM_WEATHERVALUES, &CMainFrame::OnWeatherValues},
}};

CMainFrame::CMainFrame(std::u16string programFolder, int scale)
    : m_skin(std::move(programFolder), scale), m_callPanel(m_skin, m_callMonitor, m_log),
      m_messagePanel(m_skin, m_status, m_log), m_appointment(m_skin), m_weather(m_skin), m_slider(m_skin),
      m_painter(m_skin, m_status, m_displaySettings,
                PaintParts{m_callPanel, m_messagePanel, m_appointment, m_weather, m_slider}),
      m_settings(travona::kLockveilKey) {}

bool CMainFrame::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    if (ce::ui::DispatchMessageMap<CMainFrame>(kMessageMap, *this, message, wParam, lParam, result))
        return true;
    return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

// Window creation and destruction.

ce::LRESULT CMainFrame::OnCreate(ce::WPARAM, ce::LPARAM) {
    if (Default() == -1)
        return -1;
    m_powerWatcher.Register(m_hWnd);
    m_powerWatcher.Start();
    support::RegistryKey(travona::kLockveilKey).WriteDword(travona::kLockWindowValue, m_hWnd.value);
    m_notifications.Register(m_hWnd);
    m_displaySettings.Watch(m_hWnd, LSM_DISPLAYSETTINGS);
    m_weather.Watch(m_hWnd, LSM_WEATHERVALUES);
    m_callMonitor.Initialise(ce::GetModuleHandle(nullptr), m_hWnd);
    m_appointment.Logon();
    RefreshAll();
    m_skin.LoadElements();
    LoadImages();
    SetTimer(TIMER_STARTUP, TIMER_STARTUP_PERIOD);
    return 0;
}

ce::LRESULT CMainFrame::OnDestroy(ce::WPARAM, ce::LPARAM) {
    m_callMonitor.Shutdown();
    m_callMonitor.GiveBack();
    KillTimer(TIMER_CLOCK);
    FreeImages();
    CaptureKeys(m_hWnd, false);
    ShowTaskbar(true);
    m_powerWatcher.Stop();
    m_notifications.Close();
    m_displaySettings.Close();
    m_weather.Close();
    m_appointment.Logoff();
    m_backBuffer.Delete();
    return Default();
}

// Showing, lock-down and hiding.

// A hidden window can be the foreground one (a second start brings the running instance forward
// whether it shows or not); in front means shown as well, or a hidden lock screen would refuse every
// later request to show.
bool CMainFrame::IsForeground() const {
    return ce::GetForegroundWindow() == m_hWnd && IsWindowVisible();
}

void CMainFrame::ShowLockScreen() {
    if (IsForeground() || m_callWhileHidden)
        return;
    ShowWindow(ce::SW_SHOW);
    SetForegroundWindow();
    GoFullScreen(m_hWnd);
    SetWindowPos(ce::HWND_TOPMOST, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_SHOWWINDOW);
    SetTimer(TIMER_LOCKDOWN, TIMER_LOCKDOWN_PERIOD);
}

void CMainFrame::LockDownSequence() {
    m_callMonitor.LockDown();
    CaptureKeys(m_hWnd, true);
    RefreshAll();
    SetTimer(TIMER_CLOCK, TIMER_CLOCK_PERIOD);
}

void CMainFrame::HideLockScreen() {
    m_callMonitor.Unlock();
    ShowWindow(ce::SW_HIDE);
    SetWindowPos(ce::HWND_BOTTOM, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    // A lock-down still pending from a show moments ago would take the keys of an unlocked phone.
    KillTimer(TIMER_LOCKDOWN);
    CaptureKeys(m_hWnd, false);
    KillTimer(TIMER_CLOCK);
    KillTimer(TIMER_MSGPANEL);
    ShowTaskbar(true);
    m_callMode = false;
    m_messagePanelShown = false;
    m_slider.Reset();
}

ce::LRESULT CMainFrame::OnShow(ce::WPARAM, ce::LPARAM) {
    ShowLockScreen();
    return 0;
}

ce::LRESULT CMainFrame::OnActivate(ce::WPARAM, ce::LPARAM) {
    const ce::LRESULT result = Default();
    HideShellOnActivation(m_hWnd);
    return result;
}

ce::LRESULT CMainFrame::OnPowerTransition(ce::WPARAM wParam, ce::LPARAM lParam) {
    const auto flags = static_cast<ce::DWORD>(wParam);
    if (flags == kSuspendFlags || flags == kUnattendedFlags || flags == kPasswordFlags) {
        if (!IsForeground() && !m_callMode && SettingOn(travona::kPromptAfterWakeUpValue, 0) &&
            !IsWindowVisible()) {
            m_firstPaintReuse = true;
            ShowLockScreen();
        }
    }
    if ((flags == kBacklightOffFlags || flags == kBacklightOffIdleFlags) &&
        lParam == kBacklightStateInitial && !m_callMode && !IsForeground() &&
        SettingOn(travona::kPromptIfBacklightOffValue, 0)) {
        m_firstPaintReuse = true;
        ShowLockScreen();
    }
    return 0;
}

// Timers.

ce::LRESULT CMainFrame::OnTimer(ce::WPARAM wParam, ce::LPARAM) {
    switch (static_cast<ce::UINT>(wParam)) {
    case TIMER_STARTUP:
        KillTimer(TIMER_STARTUP);
        if (SettingOn(travona::kPromptAfterStartUpValue, 1))
            ShowLockScreen();
        return 0;
    case TIMER_LOCKDOWN:
        KillTimer(TIMER_LOCKDOWN);
        LockDownSequence();
        m_firstPaintReuse = false;
        Invalidate(ce::FALSE);
        return 0;
    case TIMER_CLOCK:
        ClockTick();
        return 0;
    case TIMER_MSGPANEL:
        KillTimer(TIMER_MSGPANEL);
        m_messagePanelShown = false;
        Invalidate(ce::FALSE);
        return 0;
    case TIMER_SLIDEBACK:
        if (m_slider.SlideBackTick(m_hWnd))
            KillTimer(TIMER_SLIDEBACK);
        return 0;
    default:
        return Default();
    }
}

void CMainFrame::ClockTick() {
    const ClockChange change = m_status.ClockChanged();
    if (change == ClockChange::None)
        return;
    const ce::RECT row = m_painter.ClockRow();
    InvalidateRect(&row, ce::FALSE);
    // A lock screen left on over midnight, or a clock set to another day, must not keep showing the
    // old date.
    if (change == ClockChange::Day)
        InvalidateRows({ELEMENT_DAY});
    // The calendar tells no one of its changes, and an appointment that has begun is no longer the
    // next one: once a minute is often enough to look again.
    const std::u16string subject = m_appointment.subject(), start = m_appointment.start_time();
    m_appointment.Refresh();
    if (m_appointment.subject() != subject || m_appointment.start_time() != start)
        InvalidateRows({ELEMENT_APPOINTMENT_TEXT, ELEMENT_APPOINTMENT_TIME});
}

// Status changes.

void CMainFrame::RefreshAll() {
    m_status.RefreshAll();
    m_displaySettings.Refresh();
    m_weather.Refresh();
    m_appointment.Refresh();
}

ce::LRESULT CMainFrame::OnDisplaySettings(ce::WPARAM, ce::LPARAM) {
    m_displaySettings.Refresh();
    InvalidateRows({ELEMENT_APPOINTMENT_TEXT, ELEMENT_APPOINTMENT_TIME, ELEMENT_DOT_LINE});
    InvalidateWeather();
    return 0;
}

ce::LRESULT CMainFrame::OnWeatherValues(ce::WPARAM, ce::LPARAM) {
    m_weather.Refresh();
    InvalidateWeather();
    return 0;
}

void CMainFrame::InvalidateWeather() const {
    InvalidateRows({ELEMENT_WEATHER_ICON, ELEMENT_WEATHER_TEXT});
}

void CMainFrame::LogChange(std::u16string_view name, int value) const {
    m_log.AppendLog(std::u16string(name) + u":" + ce::DecimalText(value) + u"\n");
}

void CMainFrame::InvalidateElements(std::initializer_list<int> elements) const {
    ce::RECT area{};
    for (int element : elements)
        ce::UnionRect(&area, &area, &m_skin[element]);
    InvalidateRect(&area, ce::FALSE);
}

// Text that may run past its element's edges (centred, or longer than the box) is repainted across
// the whole width of the screen.
void CMainFrame::InvalidateRows(std::initializer_list<int> elements) const {
    ce::RECT area{};
    for (int element : elements) {
        const ce::RECT& box = m_skin[element];
        const ce::RECT row{0, box.top, ce::GetSystemMetrics(ce::SM_CXSCREEN), box.bottom + 1};
        ce::UnionRect(&area, &area, &row);
    }
    InvalidateRect(&area, ce::FALSE);
}

ce::LRESULT CMainFrame::OnMissedCalls(ce::WPARAM, ce::LPARAM) {
    LogChange(u"OnMisscall", m_status.Reread(StatusValue::MissedCalls));
    InvalidateElements({ELEMENT_MISSED_TEXT, ELEMENT_MISSED_ICON});
    return 0;
}

ce::LRESULT CMainFrame::OnUnreadEmail(ce::WPARAM, ce::LPARAM) {
    LogChange(u"OnUnreadEmail", m_status.Reread(StatusValue::UnreadEmail));
    InvalidateElements({ELEMENT_EMAIL_TEXT, ELEMENT_EMAIL_ICON});
    return 0;
}

ce::LRESULT CMainFrame::OnUnreadSms(ce::WPARAM, ce::LPARAM) {
    LogChange(u"OnUnreadSMS", m_status.Reread(StatusValue::UnreadSms));
    // Every change, a drop to 0 as well, shows the message panel for the full period again.
    m_messagePanelShown = true;
    Invalidate(ce::FALSE);
    KillTimer(TIMER_MSGPANEL);
    SetTimer(TIMER_MSGPANEL, TIMER_MSGPANEL_PERIOD);
    return 0;
}

ce::LRESULT CMainFrame::OnSignal(ce::WPARAM, ce::LPARAM) {
    LogChange(u"OnPhoneSignalStrength", m_status.Reread(StatusValue::Signal));
    InvalidateElements({ELEMENT_SIGNAL_BAR1, ELEMENT_SIGNAL_ICON, ELEMENT_SIGNAL_BAR1 + 1,
                        ELEMENT_SIGNAL_BAR1 + 2, ELEMENT_SIGNAL_BAR1 + 3, ELEMENT_SIGNAL_BAR5});
    return 0;
}

ce::LRESULT CMainFrame::OnBatteryPercent(ce::WPARAM wParam, ce::LPARAM) {
    m_status.set_battery(static_cast<int>(wParam));
    LogChange(u"OnPowerPercentUpdate", m_status.battery());
    InvalidateElements({ELEMENT_BATTERY_TEXT, ELEMENT_BATTERY});
    return 0;
}

// Calls, as the telephony callback reports them.

ce::LRESULT CMainFrame::OnCallStarted(ce::WPARAM, ce::LPARAM) {
    if (IsWindowVisible()) {
        m_callWhileLocked = true;
        m_callMode = true;
        // The phone program needs a moment to put the caller into its window, which the panel reads.
        ce::Sleep(kCallPanelDelay);
        Invalidate(ce::FALSE);
    } else {
        m_callWhileHidden = true;
    }
    return 0;
}

ce::LRESULT CMainFrame::OnCallEnded(ce::WPARAM, ce::LPARAM) {
    m_callWhileHidden = false;
    m_callMode = false;
    // Answered from the lock screen, which hid for the call: it comes back now.
    if (m_callWhileLocked && !IsWindowVisible())
        ShowLockScreen();
    m_callWhileLocked = false;
    if (IsWindowVisible())
        Invalidate(ce::FALSE);
    return 0;
}

// A call connected while its panel shows was answered elsewhere (the phone program's window or keys,
// the other side): the panel must not go on offering Answer, so the lock screen steps aside as
// Answer does, hands the front to the phone program's call and comes back when the call ends.
ce::LRESULT CMainFrame::OnCallConnected(ce::WPARAM, ce::LPARAM) {
    if (!m_callMode || !IsWindowVisible())
        return 0;
    Invalidate(ce::FALSE);
    HideLockScreen();
    m_callMonitor.HandFrontToPhone();
    return 0;
}

// The captured hardware buttons are swallowed, except that Talk and End reach the phone program while
// a call is offered: they answer and end it, as on an unlocked phone.
ce::LRESULT CMainFrame::OnHotKey(ce::WPARAM, ce::LPARAM lParam) {
    if (m_callMode && m_callMonitor.PassCallKey(ce::HIWORD(static_cast<std::uintptr_t>(lParam))))
        return 0;
    return Default();
}

ce::LRESULT CMainFrame::OnHideMsgPanel(ce::WPARAM, ce::LPARAM) {
    m_messagePanelShown = false;
    Invalidate(ce::FALSE);
    return 0;
}

// Painting.

ce::LRESULT CMainFrame::OnEraseBkgnd(ce::WPARAM, ce::LPARAM) {
    return 1;
}

ce::LRESULT CMainFrame::OnPaint(ce::WPARAM, ce::LPARAM) {
    Paint();
    return 0;
}

void CMainFrame::Paint() {
    ce::PAINTSTRUCT ps;
    const ce::HDC dc = ce::BeginPaint(m_hWnd, &ps);
    ce::RECT client;
    GetClientRect(&client);
    const bool created = m_backBuffer.Create(dc, client.right, client.bottom);
    if (m_backBuffer.exists()) {
        m_backBuffer.Select();
        if (!m_firstPaintReuse || created)
            m_painter.DrawContent(m_backBuffer.dc(), PaintMode{m_callMode, m_messagePanelShown},
                                  client.right);
        m_firstPaintReuse = false;
        ce::BitBlt(dc, 0, 0, client.right, client.bottom, m_backBuffer.dc(), 0, 0, ce::SRCCOPY);
        m_backBuffer.Deselect();
    }
    ce::EndPaint(m_hWnd, &ps);
}

// The skin and rotation.

void CMainFrame::LoadImages() {
    FreeImages();
    // A damaged picture costs only itself; the log says which.
    for (const std::u16string& problem : m_skin.LoadImages())
        m_log.AppendLog(problem + u"\n");
}

void CMainFrame::FreeImages() {
    m_skin.FreeImages();
    m_slider.FreeSnapshot();
    m_weather.FreeIcon();
}

ce::LRESULT CMainFrame::OnSettingChange(ce::WPARAM wParam, ce::LPARAM) {
    const ce::LRESULT result = Default();
    if (wParam == kRotationSettingChange) {
        m_skin.RebindLayout();
        m_skin.LoadElements();
        LoadImages();
        m_backBuffer.Delete();
    }
    return result;
}

// The stylus.

ce::LRESULT CMainFrame::OnLButtonDown(ce::WPARAM, ce::LPARAM lParam) {
    OnPress(StylusX(lParam), StylusY(lParam));
    return 0;
}

ce::LRESULT CMainFrame::OnMouseMove(ce::WPARAM, ce::LPARAM lParam) {
    OnMove(StylusX(lParam), StylusY(lParam));
    return 0;
}

ce::LRESULT CMainFrame::OnLButtonUp(ce::WPARAM, ce::LPARAM) {
    OnRelease();
    return 0;
}

void CMainFrame::OnPress(int x, int y) {
    SetCapture();
    if (y <= kExitGestureLastRow) {
        PostMessage(ce::WM_CLOSE);
        return;
    }
    if (m_callMode || m_messagePanelShown) {
        // The background covers the panels' buttons in the element table, so they have a table of
        // their own; the knob does not move while a panel shows.
        m_pressedElement = m_skin.panel_elements().HitTest(x, y);
        DrawPressedFeedback(m_pressedElement);
        return;
    }
    m_pressedElement = m_skin.elements().HitTest(x, y);
    DrawPressedFeedback(m_pressedElement);
    m_slider.OnPress(m_hWnd, x, y);
}

void CMainFrame::OnMove(int x, int y) {
    if (m_slider.OnMove(m_hWnd, x, y))
        HideLockScreen();
}

void CMainFrame::OnRelease() {
    ce::ReleaseCapture();
    if (m_slider.OnRelease())
        SetTimer(TIMER_SLIDEBACK, TIMER_SLIDEBACK_PERIOD);
    else
        PerformPressedAction(m_pressedElement);
    m_pressedElement = -1;
}

void CMainFrame::DrawPressedFeedback(int element) {
    if (!m_callMode && !m_messagePanelShown)
        return;
    const support::WindowDC dc(m_hWnd);
    if (!dc.get())
        return;
    // The call panel covers the message panel while both are on, so only its buttons answer.
    if (m_callMode)
        m_callPanel.DrawPressed(dc.get(), element);
    else
        m_messagePanel.DrawPressed(dc.get(), element);
}

void CMainFrame::PerformPressedAction(int element) {
    if (m_callMode) {
        if (element == ELEMENT_ANSWER) {
            Invalidate(ce::FALSE);
            // Unlocked first, so the phone program's window is its own again when it shows the call.
            HideLockScreen();
            m_callMonitor.PressPhoneButton(kAnswerCommand);
        } else if (element == ELEMENT_IGNORE) {
            Invalidate(ce::FALSE);
            m_callMonitor.PressPhoneButton(kIgnoreCommand);
        }
    } else if (m_messagePanelShown && element == ELEMENT_MSG_BUTTON) {
        m_messagePanelShown = false;
        Invalidate(ce::FALSE);
        HideLockScreen();
        MessagePanel::OpenInbox();
    }
}

// Settings.

bool CMainFrame::SettingOn(const char16_t* name, ce::DWORD whenAbsent) const {
    ce::DWORD value = whenAbsent;
    m_settings.ReadDword(name, value);
    return value == 1;
}

} // namespace lockveil
