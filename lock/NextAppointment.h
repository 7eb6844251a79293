#pragma once
// The next calendar appointment below the clock: its subject, its start and a dotted rule under them.
// The calendar is reached through the contact and calendar store's object model, logged on at window
// creation and off at destruction; the appointment is looked up at creation and at every lock-down,
// never per paint. The next appointment is the first item, in the calendar's own order (not sorted),
// whose start lies after the current local time. Every item is looked at, however many there are.

#include "lock/LockSkin.h"

#include "platform/kernel/Types.h"
#include "platform/services/pim/Poom.h"

#include <memory>
#include <string>
#include <string_view>

namespace lockveil {

inline constexpr std::u16string_view kNoAppointment = u"No Coming Appointment";
// Both texts hold at most this many characters; a longer subject is cut there.
inline constexpr std::size_t kAppointmentTextChars = 255;
// The dotted rule: 71 full stops.
inline constexpr std::size_t kDottedRuleLength = 71;
// Appointment texts: this character height (times the scale factor) on LargeSquare and on others.
inline constexpr int kAppointmentFontLargeSquare = 13;
inline constexpr int kAppointmentFont = 10;

// "3/7/2009 - 2:05 PM": month/day/year without leading zeros, the hour less 12 after noon (so
// midnight is 0 and noon 12), a two-digit minute, AM before noon.
std::u16string FormatAppointmentStart(const ce::SYSTEMTIME& start);
// The text as the line shows it in the font selected into `dc`: whole when it is narrower than the
// screen, else its first n - 3 characters followed by "..." (only "..." when n - 3 is 0 or less).
std::u16string ShortenToScreen(ce::HDC dc, std::u16string_view text, int screenWidth, int n);

class NextAppointment {
public:
    explicit NextAppointment(LockSkin& skin);
    ~NextAppointment();
    NextAppointment(const NextAppointment&) = delete;
    NextAppointment& operator=(const NextAppointment&) = delete;

    // Any failure leaves the calendar unavailable and the line at "No Coming Appointment".
    void Logon();
    void Logoff();
    // Part of every refresh of the status values.
    void Refresh();
    void Draw(ce::HDC dc);

    const std::u16string& subject() const { return m_subject; }
    const std::u16string& start_time() const { return m_startTime; }

private:
    LockSkin& m_skin;
    bool m_comStarted = false;
    std::shared_ptr<ce::IPOutlookApp> m_app;
    std::u16string m_subject{kNoAppointment};
    std::u16string m_startTime;
};

} // namespace lockveil
