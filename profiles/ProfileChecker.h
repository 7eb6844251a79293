#pragma once
// Compares the settings of a profile with the phone, one at a time, in file order. A setting the
// phone cannot answer for (no radio to ask, a service that fails) counts as matching.

#include "profiles/PhoneRegistry.h"
#include "profiles/ProfileModel.h"

#include <optional>

namespace profilix {

class CProfileChecker {
public:
    // Whether the phone's current value has the setting's index.
    bool Matches(const ProfileSetting& setting) const;

private:
    // The phone's current index for the setting's key; nothing when it cannot be read.
    std::optional<int> Current(const ProfileSetting& setting) const;
    int CurrentRingType() const;
    std::optional<int> CurrentBluetooth() const;

    CPhoneRegistry m_registry;
};

} // namespace profilix
