#pragma once
// The telephony phone service held open for one step: initialised, the "Cellular Phone" device found
// and opened with owner privilege. Whatever was opened is closed and shut down when the session goes.

#include "platform/services/phone/Phone.h"

#include <optional>

namespace profilix {

class CPhoneSession {
public:
    CPhoneSession() = default;
    ~CPhoneSession();
    CPhoneSession(const CPhoneSession&) = delete;
    CPhoneSession& operator=(const CPhoneSession&) = delete;

    // False when the service, the device or its opening is not to be had; nothing is held then.
    bool Open();
    // The volume of the speaker and headset, the two hook-switch devices a ring plays through.
    bool SetRingVolume(ce::DWORD volume);

private:
    std::optional<ce::DWORD> FindCellularPhone(ce::DWORD deviceCount) const;
    bool IsCellularPhone(ce::DWORD deviceId) const;

    ce::HPHONEAPP m_app;
    ce::HPHONE m_phone;
};

} // namespace profilix
