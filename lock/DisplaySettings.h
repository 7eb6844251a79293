#pragma once
// The lock screen's display settings "ShowNearestAppointment" and "ShowWeather", on unless their value
// is other than 1. The lock screen uses them at every paint, but reads them only when the window is
// made, at every lock-down and whenever either value changes, as a registry notification reports: a
// registry read costs the emulated phone about a sixth of a frame, which a paint cannot afford twice.

#include "platform/kernel/Types.h"
#include "platform/shell/ShellApi.h"

#include <array>

namespace lockveil {

class DisplaySettings {
public:
    DisplaySettings() = default;
    ~DisplaySettings() { Close(); }
    DisplaySettings(const DisplaySettings&) = delete;
    DisplaySettings& operator=(const DisplaySettings&) = delete;

    // Reports every change of either value to `window` as `message`.
    void Watch(ce::HWND window, ce::UINT message);
    void Close();
    void Refresh();

    bool show_appointment() const { return m_showAppointment; }
    bool show_weather() const { return m_showWeather; }

private:
    bool m_showAppointment = true;
    bool m_showWeather = true;
    std::array<ce::HREGNOTIFY, 2> m_notifications{};
};

} // namespace lockveil
