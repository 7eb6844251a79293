#pragma once
// The next calendar appointment below the clock: looked up at window creation and at every lock-down,
// drawn when "ShowNearestAppointment" is on.
//
// The calendar is not reached yet: the log-on finds no calendar, so there is never an appointment,
// and the line draws nothing.

#include "platform/kernel/Types.h"

#include <string>

namespace lockveil {

class NextAppointment {
public:
    // At window creation and destruction.
    void Logon();
    void Logoff();
    // Part of every refresh of the status values.
    void Refresh();
    void Draw(ce::HDC dc);

    const std::u16string& subject() const { return m_subject; }
    const std::u16string& start_time() const { return m_startTime; }

private:
    std::u16string m_subject{u"No Coming Appointment"};
    std::u16string m_startTime;
};

} // namespace lockveil
