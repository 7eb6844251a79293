#pragma once
// Applies the settings of a profile to the phone, one at a time, in file order: registry values of the
// shell and Control Panel, and the sound, telephony and Bluetooth services. Every failure is silent:
// the step is skipped and the next setting comes.

#include "profiles/PhoneRegistry.h"
#include "profiles/ProfileModel.h"

namespace profilix {

class CProfileApplier {
public:
    void Apply(const ProfileSetting& setting);

    // The sound mode of the last "SoundMode" setting applied, normal when there was none: the
    // taskbar is told this one.
    int sound_mode() const { return m_soundMode; }

private:
    void ApplySoundMode(int mode);
    void SaveVolumes();
    void Mute();
    void RestoreVolumes();
    void SetSpeakerVolume(ce::DWORD volume);
    void SetRingVolume(ce::DWORD volume);
    void ApplyRingType(int ringType);
    void ApplyAlert(int notificationClass, int alert);
    void ApplyBluetooth(int bluetooth);
    void ApplyCellularPhone(int cellular);
    int CurrentSoundMode() const;

    CPhoneRegistry m_registry;
    int m_soundMode = kSoundModeNormal;
};

} // namespace profilix
