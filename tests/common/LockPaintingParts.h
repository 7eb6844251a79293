#pragma once
// The lock screen's painting parts without its window: the skin loaded at `scale`, the status and
// display values, both panels, the appointment and weather lines, the slider and the painter over
// them, and the back buffer, with the weather line of a phone whose weather values are `weather`.
// Made inside a host scope of a device that has the default skin (SkinnedDevice.h); header-only for
// the benchmarks and fuzz targets that paint with it.

#include "lock/BackBuffer.h"
#include "lock/CallMonitor.h"
#include "lock/CallPanel.h"
#include "lock/DiagnosticLog.h"
#include "lock/DisplaySettings.h"
#include "lock/LockPainter.h"
#include "lock/LockSkin.h"
#include "lock/MessagePanel.h"
#include "lock/NextAppointment.h"
#include "lock/Slider.h"
#include "lock/StatusValues.h"
#include "lock/WeatherLine.h"
#include "shared/WeatherContract.h"
#include "support/RegistryKey.h"
#include "tests/common/SkinnedDevice.h"

namespace travona::testing {

struct WeatherValues {
    ce::DWORD icon = 2;
    ce::DWORD min = 12;
    ce::DWORD max = 21;
};

struct LockPaintingParts {
    LockPaintingParts(int scale, WeatherValues values)
        : skin(kSuiteFolder, scale), callPanel(skin, calls, log), messagePanel(skin, status, log), appointment(skin),
          weather(skin), slider(skin),
          painter(skin, status, settings, lockveil::PaintParts{callPanel, messagePanel, appointment, weather, slider}) {
        skin.LoadElements();
        skin.LoadImages();
        const support::RegistryKey weatherKey(travona::kLumideskWeatherKey);
        weatherKey.WriteDword(travona::kIdIconValue, values.icon);
        weatherKey.WriteDword(travona::kMinValue, values.min);
        weatherKey.WriteDword(travona::kMaxValue, values.max);
        status.RefreshAll();
        settings.Refresh();
        weather.Refresh();
        status.set_battery(85);
    }
    LockPaintingParts(const LockPaintingParts&) = delete;
    LockPaintingParts& operator=(const LockPaintingParts&) = delete;

    lockveil::LockSkin skin;
    lockveil::StatusValues status;
    lockveil::DisplaySettings settings;
    lockveil::DiagnosticLog log;
    lockveil::CallMonitor calls;
    lockveil::CallPanel callPanel;
    lockveil::MessagePanel messagePanel;
    lockveil::NextAppointment appointment;
    lockveil::WeatherLine weather;
    lockveil::Slider slider;
    lockveil::LockPainter painter;
    lockveil::BackBuffer back;
};

} // namespace travona::testing
