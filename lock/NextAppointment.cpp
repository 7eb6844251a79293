#include "lock/NextAppointment.h"

namespace lockveil {

void NextAppointment::Logon() {}

void NextAppointment::Logoff() {}

void NextAppointment::Refresh() {
    m_subject = u"No Coming Appointment";
    m_startTime.clear();
}

void NextAppointment::Draw(ce::HDC) {}

} // namespace lockveil
