#pragma once
// The lock screen's picture: everything is drawn into the back buffer in a fixed order (black, the
// background and separators, battery, signal, then either the clock, date, counters, appointment and
// weather or the panels, and the slider last), and the back buffer is copied to the screen in one blit.

#include "lock/CallPanel.h"
#include "lock/DisplaySettings.h"
#include "lock/LockSkin.h"
#include "lock/MessagePanel.h"
#include "lock/NextAppointment.h"
#include "lock/Slider.h"
#include "lock/StatusValues.h"
#include "lock/WeatherLine.h"

#include "platform/kernel/Types.h"

#include <string>

namespace lockveil {

// Level 0 to 5 of a battery percentage or a raw signal strength: 5 above 80, 4 above 60, 3 above 40,
// 2 above 20, 1 above 0.
int LevelOf(int value);
// The hour as the 12-hour clock shows it: 12 for 0 and 12, else the hour mod 12.
int TwelveHour(int hour);
// "Saturday March 7".
std::u16string DateText(const ClockFields& clock);

// The parts of the lock screen that the painter composes, owned by the lock window.
struct PaintParts {
    CallPanel& call_panel;
    MessagePanel& message_panel;
    NextAppointment& appointment;
    WeatherLine& weather;
    Slider& slider;
};

// What the lock window is showing.
struct PaintMode {
    bool call_mode = false;
    bool message_panel = false;
};

class LockPainter {
public:
    LockPainter(LockSkin& skin, const StatusValues& status, const DisplaySettings& settings,
                PaintParts parts);

    // The whole content, into the back buffer of a client `clientWidth` wide.
    void DrawContent(ce::HDC dc, PaintMode mode, int clientWidth);

    // A picture of the skin into an element's box, plainly or with its transparent colour.
    void DrawPicture(ce::HDC dc, std::int32_t id, int element);
    void DrawKeyed(ce::HDC dc, std::int32_t id, int element);

    void DrawBattery(ce::HDC dc);
    void DrawSignal(ce::HDC dc);
    void DrawClockAndDate(ce::HDC dc);
    void DrawCounters(ce::HDC dc);

    // The clock row that the clock timer invalidates: from the hour's top-left corner to the screen's
    // right edge and the hour's bottom.
    ce::RECT ClockRow() const;

private:
    ce::RECT BackgroundCover(const ce::RECT& screen);
    void FillBlackAround(ce::HDC dc, const ce::RECT& screen, const ce::RECT& cover);
    bool SliderDrawnInCallMode() const;
    int FontHeight(int largeSquare, int other) const;

    LockSkin& m_skin;
    const StatusValues& m_status;
    const DisplaySettings& m_settings;
    PaintParts m_parts;
};

} // namespace lockveil
