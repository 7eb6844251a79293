#pragma once
// The lock window: one full-screen frame, created hidden at start and kept for the program's life.
// Showing it locks the phone (full screen, keys captured, clock running); hiding it unlocks. It is
// shown 50 ms after start, on power transitions that the settings ask for, on LSM_SHOW from another
// program and when a call answered from it ends; it is hidden by a completed slide, by answering a
// call and by opening the SMS inbox. A press in the top 26 rows ends the program.

#include "lock/BackBuffer.h"
#include "lock/CallMonitor.h"
#include "lock/CallPanel.h"
#include "lock/DiagnosticLog.h"
#include "lock/DisplaySettings.h"
#include "lock/LockPainter.h"
#include "lock/LockSkin.h"
#include "lock/MessagePanel.h"
#include "lock/NextAppointment.h"
#include "lock/PowerWatcher.h"
#include "lock/Slider.h"
#include "lock/StatusNotifications.h"
#include "lock/StatusValues.h"
#include "lock/WeatherLine.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageMap.h"
#include "support/RegistryKey.h"

#include <array>
#include <string>

namespace lockveil {

class CMainFrame final : public ce::ui::CFrameWnd {
public:
    // `scale` is the scale factor found at program start, before any window existed.
    CMainFrame(std::u16string programFolder, int scale);

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    ce::LRESULT OnCreate(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnDestroy(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnActivate(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnPaint(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnEraseBkgnd(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnSettingChange(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnTimer(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnMouseMove(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnLButtonDown(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnLButtonUp(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnMissedCalls(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnUnreadEmail(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnUnreadSms(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnSignal(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnHideMsgPanel(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnBatteryPercent(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnPowerTransition(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnShow(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnDisplaySettings(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnCallStarted(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnCallEnded(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnCallConnected(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnHotKey(ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT OnWeatherValues(ce::WPARAM wParam, ce::LPARAM lParam);

    void ShowLockScreen();
    void LockDownSequence();
    void HideLockScreen();
    void RefreshAll();
    void LoadImages();
    void FreeImages();
    void Paint();
    void ClockTick();
    void OnPress(int x, int y);
    void OnMove(int x, int y);
    void OnRelease();
    void DrawPressedFeedback(int element);
    void PerformPressedAction(int element);
    bool IsForeground() const;
    // A setting of the lock screen's key: on only when its value is 1.
    bool SettingOn(const char16_t* name, ce::DWORD whenAbsent) const;
    // Logs "<name>:<value>\n".
    void LogChange(std::u16string_view name, int value) const;
    void InvalidateElements(std::initializer_list<int> elements) const;
    void InvalidateRows(std::initializer_list<int> elements) const;
    void InvalidateWeather() const;

    static const std::array<ce::ui::MessageEntry<CMainFrame>, 24> kMessageMap;

    LockSkin m_skin;
    StatusValues m_status;
    StatusNotifications m_notifications;
    DisplaySettings m_displaySettings;
    PowerWatcher m_powerWatcher;
    DiagnosticLog m_log;
    CallMonitor m_callMonitor;
    CallPanel m_callPanel;
    MessagePanel m_messagePanel;
    NextAppointment m_appointment;
    WeatherLine m_weather;
    Slider m_slider;
    LockPainter m_painter;
    BackBuffer m_backBuffer;
    support::RegistryKey m_settings;

    int m_pressedElement = -1;
    bool m_callMode = false;
    bool m_messagePanelShown = false;
    // A call was offered while the lock screen showed (it comes back when the call ends, if
    // answering hid it), or while it was hidden (nothing shows it until the call ends).
    bool m_callWhileLocked = false;
    bool m_callWhileHidden = false;
    // Set when a power transition shows the lock screen: the next paint presents what the back buffer
    // already holds, so that the screen is there at once on waking; lock-down repaints it all.
    bool m_firstPaintReuse = false;
};

} // namespace lockveil
