/*
 * Composes the lock screen from the loaded skin and the current status values, drawing into the
 * device context the caller passes. DrawContent is the entry for a full paint: it blackens what
 * the background will not cover, draws the parts common to every mode, then branches on the call
 * and message-panel flags. The painter keeps no picture of its own between calls, so a changed
 * value appears only when it is drawn again. Element rectangles are used as the skin gives them,
 * while the offsets and font heights set here are multiplied by the skin's scale.
 */
#include "lock/LockPainter.h"

#include "lock/Elements.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"
#include "support/ScreenLayout.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Strings.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>
#include <string>

namespace lockveil {

namespace {

constexpr ce::COLORREF kTextColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kAmPmColour = 0x5ADFA5; // red 0xA5, green 0xDF, blue 0x5A

// Font heights (character heights, times the scale factor) on LargeSquare screens and on others.
constexpr int kDateHeightLargeSquare = 20, kDateHeight = 15;
constexpr int kBatteryHeightLargeSquare = 13, kBatteryHeight = 10;
constexpr int kCounterHeightLargeSquare = 13, kCounterHeight = 10;

// Level thresholds: a value above each counts one more level.
constexpr std::array<int, 5> kLevelThresholds = {0, 20, 40, 60, 80};

// The battery frame is this many scaled pixels taller than its element; its bars sit inside it.
constexpr int kBatteryFrameExtra = 3;
constexpr int kBatteryBarTop = 2;
// Twice the top inset, so the bars end 2 scaled pixels above the element's bottom edge and 5 above
// that of the taller frame.
constexpr int kBatteryBarShrink = 4;
// The AM/PM text stands this far right of the last minute digit, in a box this much wider than it.
constexpr int kAmPmGap = 5;
constexpr int kAmPmBoxExtra = 10;
constexpr int kNoon = 12;

constexpr std::array<std::u16string_view, 7> kWeekdays = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                          u"Thursday", u"Friday", u"Saturday"};
// Each name begins with the space that parts it from the weekday.
constexpr std::array<std::u16string_view, 12> kMonths = {
    u" January", u" February", u" March",     u" April",   u" May",      u" June",
    u" July",    u" August",   u" September", u" October", u" November", u" December"};

constexpr ce::UINT kTopLeftText = ce::DT_LEFT | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;
constexpr ce::UINT kCentredText = ce::DT_CENTER | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;

// Skipping an empty box lets FillBlackAround pass strips of no width or height untested.
void FillBlack(ce::HDC dc, const ce::RECT& box) {
    if (!ce::IsRectEmpty(&box))
        ce::FillRect(dc, &box, ce::GetStockObject(ce::BLACK_BRUSH));
}

} // namespace

// The comparison is strict, so a threshold itself belongs to the lower level: 20 gives 1 and 21
// gives 2. Zero and negative values give 0.
int LevelOf(int value) {
    int level = 0;
    for (int threshold : kLevelThresholds)
        if (value > threshold)
            ++level;
    return level;
}

int TwelveHour(int hour) {
    return hour == 0 || hour == kNoon ? kNoon : hour % kNoon;
}

std::u16string DateText(const ClockFields& clock) {
    std::u16string text(kWeekdays[static_cast<std::size_t>(clock.weekday) % kWeekdays.size()]);
    // Months count from 1: adding 11 before the remainder turns 1 into index 0, and 12 into 23 %
    // 12 = 11.
    text += kMonths[static_cast<std::size_t>(clock.month + 11) % kMonths.size()];
    text += u" " + ce::DecimalText(clock.day);
    return text;
}

// Only references are kept, those inside m_parts included, so the skin, status, settings and parts
// must outlive the painter.
LockPainter::LockPainter(LockSkin& skin, const StatusValues& status, const DisplaySettings& settings,
                         PaintParts parts)
    : m_skin(skin), m_status(status), m_settings(settings), m_parts(parts) {}

void LockPainter::DrawContent(ce::HDC dc, PaintMode mode, int clientWidth) {
    const ce::RECT screen{0, 0, ce::GetSystemMetrics(ce::SM_CXSCREEN), ce::GetSystemMetrics(ce::SM_CYSCREEN)};
    // The cover is worked out from the same picture and box that the next step draws. If the two
    // differed, pixels of the previous frame could stay in the back buffer.
    FillBlackAround(dc, screen, BackgroundCover(screen));
    DrawPicture(dc, m_skin.background_id(), ELEMENT_BACKGROUND);
    DrawPicture(dc, m_skin.separator_id(), ELEMENT_FIRST_LINE);
    DrawPicture(dc, m_skin.separator_id(), ELEMENT_SECOND_LINE);
    DrawBattery(dc);
    DrawSignal(dc);
    const bool sliderShown = !mode.call_mode || SliderDrawnInCallMode();
    if (!mode.message_panel) {
        // A call without the message panel ends here, which keeps the clock, counters, appointment
        // and weather off the picture.
        if (mode.call_mode) {
            m_parts.call_panel.Draw(dc);
            if (sliderShown)
                m_parts.slider.Paint(dc, clientWidth);
            return;
        }
        DrawClockAndDate(dc);
        DrawCounters(dc);
        if (m_settings.show_appointment())
            m_parts.appointment.Draw(dc);
        if (m_settings.show_weather())
            m_parts.weather.Draw(dc);
    }
    // With both flags set the call panel wins, matching the window, which then answers only that
    // panel's buttons. The plain clock view also passes here and draws neither panel.
    if (mode.call_mode)
        m_parts.call_panel.Draw(dc);
    else if (mode.message_panel)
        m_parts.message_panel.Draw(dc);
    if (sliderShown)
        m_parts.slider.Paint(dc, clientWidth);
}

// The screen is black before anything is drawn. The background picture overwrites all it covers, so
// the black goes only where the picture does not reach: a full-screen fill would cost as much again
// as the picture itself.
ce::RECT LockPainter::BackgroundCover(const ce::RECT& screen) {
    const support::SkinImage* picture = m_skin.Picture(m_skin.background_id());
    // Without a picture the cover is empty, and FillBlackAround then blackens the whole screen.
    if (!picture)
        return ce::RECT{};
    // A blit keeps to the bitmap, which is as wide as the picture's rows.
    const ce::RECT& box = m_skin[ELEMENT_BACKGROUND];
    // The smaller of box and picture counts in each direction: a box of 240 by 320 at the origin
    // with a picture of 240 by 300 is covered down to row 300, leaving 20 rows to be blackened.
    ce::RECT cover{box.left, box.top, box.left + std::min<int>(box.right - box.left, picture->row_pixels()),
                   box.top + std::min<int>(box.bottom - box.top, picture->height())};
    // Clipping to the screen keeps the strips around the cover from getting a negative size.
    if (!ce::IntersectRect(&cover, &cover, &screen))
        return ce::RECT{};
    return cover;
}

void LockPainter::FillBlackAround(ce::HDC dc, const ce::RECT& screen, const ce::RECT& cover) {
    if (ce::IsRectEmpty(&cover)) {
        FillBlack(dc, screen);
        return;
    }
    // The strips above and below take the full width and the side strips only the rows between, so
    // no pixel is filled twice.
    FillBlack(dc, ce::RECT{screen.left, screen.top, screen.right, cover.top});
    FillBlack(dc, ce::RECT{screen.left, cover.top, cover.left, cover.bottom});
    FillBlack(dc, ce::RECT{cover.right, cover.top, screen.right, cover.bottom});
    FillBlack(dc, ce::RECT{screen.left, cover.bottom, screen.right, screen.bottom});
}

void LockPainter::DrawPicture(ce::HDC dc, std::int32_t id, int element) {
    ::lockveil::DrawPicture(dc, m_skin.Picture(id), m_skin[element]);
}

void LockPainter::DrawKeyed(ce::HDC dc, std::int32_t id, int element) {
    ::lockveil::DrawKeyed(dc, m_skin.Picture(id), m_skin[element]);
}

void LockPainter::DrawBattery(ce::HDC dc) {
    const int s = m_skin.scale();
    const int percent = m_status.battery();
    const ce::RECT& frame = m_skin[ELEMENT_BATTERY];
    ::lockveil::DrawPicture(
        dc, m_skin.Picture(IMAGE_BATTERY),
        ce::RECT{frame.left, frame.top, frame.right, frame.bottom + kBatteryFrameExtra * s});
    if (support::SkinImage* bar = m_skin.Picture(IMAGE_BATTERY_BAR)) {
        const int b = bar->width();
        const int top = frame.top + kBatteryBarTop * s;
        const int height = (frame.bottom - frame.top) - kBatteryBarShrink * s;
        // The bars fill from the right.
        for (int k = 1; k <= LevelOf(percent); ++k) {
            // Bars repeat every b + s pixels but are only b - s wide, which leaves a gap of 2 * s.
            // With b = 4, s = 1 and a right edge of 100, the first bar spans 95 to 98 and the
            // second 90 to 93.
            const int x = frame.right - k * (b + s);
            ::lockveil::DrawPicture(dc, bar, ce::RECT{x, top, x + b - s, top + height});
        }
    }
    const ce::RECT& box = m_skin[ELEMENT_BATTERY_TEXT];
    FillBlack(dc, box);
    const SkinFont font(dc, FontHeight(kBatteryHeightLargeSquare, kBatteryHeight), ce::FW_NORMAL,
                        ce::DEFAULT_QUALITY);
    DrawBoxText(dc, ce::DecimalText(percent) + u"%", box, kTopLeftText, kTextColour);
}

void LockPainter::DrawSignal(ce::HDC dc) {
    DrawPicture(dc, IMAGE_SIGNAL_ICON, ELEMENT_SIGNAL_ICON);
    const int level = LevelOf(m_status.value(StatusValue::Signal));
    // Bar k is found by adding k to the icon's image id and element id, so both sets must stay
    // consecutive and in the same order.
    for (int k = 1; k <= level; ++k)
        DrawPicture(dc, IMAGE_SIGNAL_ICON + k, ELEMENT_SIGNAL_ICON + k);
}

void LockPainter::DrawClockAndDate(ce::HDC dc) {
    const ClockFields& clock = m_status.clock();
    const int hour = TwelveHour(clock.hour);
    // The tens digit is drawn even when it is 0, so nine o'clock shows as 09. The ten digit images
    // need consecutive ids.
    DrawPicture(dc, IMAGE_DIGIT0 + hour / 10, ELEMENT_HOUR1);
    DrawPicture(dc, IMAGE_DIGIT0 + hour % 10, ELEMENT_HOUR2);
    DrawPicture(dc, IMAGE_COLON, ELEMENT_COLON);
    DrawPicture(dc, IMAGE_DIGIT0 + clock.minute / 10, ELEMENT_MINUTE1);
    DrawPicture(dc, IMAGE_DIGIT0 + clock.minute % 10, ELEMENT_MINUTE2);

    const int s = m_skin.scale();
    const SkinFont font(dc, FontHeight(kDateHeightLargeSquare, kDateHeight), ce::FW_NORMAL,
                        ce::CLEARTYPE_QUALITY);
    DrawBoxText(dc, DateText(clock), m_skin[ELEMENT_DAY], kCentredText, kTextColour);

    const std::u16string_view amPm = clock.hour < kNoon ? u"AM" : u"PM";
    ce::SIZE extent;
    // The width is measured in this context while the date font is in scope, so the box fits the
    // text as drawn.
    ce::GetTextExtentPoint32(dc, amPm.data(), static_cast<int>(amPm.size()), &extent);
    const ce::RECT& minute = m_skin[ELEMENT_MINUTE2];
    // Both offsets count from the digit's right edge: at scale 1 a text 20 wide gets a box from 5
    // to 30, 25 wide.
    DrawBoxText(dc, amPm,
                ce::RECT{minute.right + kAmPmGap * s, minute.top,
                         minute.right + kAmPmBoxExtra * s + extent.cx, minute.bottom},
                kTopLeftText, kAmPmColour);
}

void LockPainter::DrawCounters(ce::HDC dc) {
    struct Counter {
        std::int32_t icon;
        int icon_element;
        int text_element;
        StatusValue value;
    };
    constexpr std::array<Counter, 3> kCounters = {{
        {IMAGE_EMAIL, ELEMENT_EMAIL_ICON, ELEMENT_EMAIL_TEXT, StatusValue::UnreadEmail},
        {IMAGE_SMS, ELEMENT_SMS_ICON, ELEMENT_SMS_TEXT, StatusValue::UnreadSms},
        {IMAGE_MISSED_CALL, ELEMENT_MISSED_ICON, ELEMENT_MISSED_TEXT, StatusValue::MissedCalls},
    }};
    for (const Counter& counter : kCounters) {
        DrawPicture(dc, counter.icon, counter.icon_element);
        const SkinFont font(dc, FontHeight(kCounterHeightLargeSquare, kCounterHeight), ce::FW_BOLD,
                            ce::DEFAULT_QUALITY);
        DrawBoxText(dc, ce::DecimalText(m_status.value(counter.value)), m_skin[counter.text_element], kTopLeftText,
                    kTextColour);
    }
}

// Running to the screen's right edge takes in the AM/PM text, which has no element of its own.
ce::RECT LockPainter::ClockRow() const {
    const ce::RECT& hour = m_skin[ELEMENT_HOUR1];
    return ce::RECT{hour.left, hour.top, ce::GetSystemMetrics(ce::SM_CXSCREEN), hour.bottom};
}

bool LockPainter::SliderDrawnInCallMode() const {
    const support::ScreenLayout layout = support::CurrentLayout();
    return layout == support::ScreenLayout::Portrait || layout == support::ScreenLayout::TallPortrait ||
           layout == support::ScreenLayout::LargeSquare;
}

// GDI reads a negative height as character height without internal leading: 15 at scale 2 becomes
// -30.
int LockPainter::FontHeight(int largeSquare, int other) const {
    const bool large = support::CurrentLayout() == support::ScreenLayout::LargeSquare;
    return -(large ? largeSquare : other) * m_skin.scale();
}

} // namespace lockveil
