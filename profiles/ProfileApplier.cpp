/*
 * Carries out one profile setting at a time by writing registry values and calling the sound,
 * phone, Bluetooth and line services. Apply picks the handler from the setting's key. Sound mode
 * is the step with memory: on leaving normal mode the volumes are copied to saved values under the
 * shell key, and on return they are copied back. That state lives in the registry, so it outlasts
 * this object, and the order of reading, saving, muting and writing the mode matters.
 */
#include "profiles/ProfileApplier.h"

#include "profiles/LineSession.h"
#include "profiles/PhoneSession.h"
#include "shared/ProfileContract.h"

#include "platform/services/bluetooth/Bluetooth.h"
#include "platform/services/sound/WaveOut.h"

namespace profilix {

namespace {

using KeyMode = CPhoneRegistry::KeyMode;
using namespace travona;

constexpr ce::DWORD kMuted = 0;

} // namespace

void CProfileApplier::Apply(const ProfileSetting& setting) {
    // Notification keys are recognised first and share one handler, with the class number
    // selecting the registry key. Keys that neither this nor the switch knows are ignored.
    if (const std::optional<int> notificationClass = NotificationClass(setting.key)) {
        ApplyAlert(*notificationClass, setting.value);
        return;
    }
    switch (setting.key) {
    case ProfileKey::SoundMode:
        ApplySoundMode(setting.value);
        break;
    case ProfileKey::RingType:
        ApplyRingType(setting.value);
        break;
    case ProfileKey::SpeakerVolume:
        SetSpeakerVolume(DeviceVolumeForLevel(setting.value));
        break;
    case ProfileKey::RingVolume:
        SetRingVolume(DeviceVolumeForLevel(setting.value));
        break;
    case ProfileKey::BluetoothMode:
        ApplyBluetooth(setting.value);
        break;
    case ProfileKey::CellularPhone:
        ApplyCellularPhone(setting.value);
        break;
    default:
        break;
    }
}

int CProfileApplier::CurrentSoundMode() const {
    return SoundModeOfShellMode(m_registry.ReadDword(kShellOverridesKey, kModeValue));
}

// The saved volumes are the ones of normal mode. Saving again while already muted would put the
// muted volumes over them, and restoring while in normal mode would bring back whatever was saved
// long ago (or nothing at all), so each only happens on a real change of mode.
void CProfileApplier::ApplySoundMode(int mode) {
    // Read before the new mode is written below, since the choice between saving and restoring
    // depends on the old one.
    const int current = CurrentSoundMode();
    if (mode != kSoundModeNormal) {
        if (current == kSoundModeNormal)
            SaveVolumes();
        Mute();
    } else if (current != kSoundModeNormal) {
        RestoreVolumes();
    }
    m_registry.WriteDword(kShellOverridesKey, kModeValue, static_cast<ce::DWORD>(mode),
                          KeyMode::CreateMissing);
    m_soundMode = mode;
}

void CProfileApplier::SaveVolumes() {
    // A volume that cannot be read is saved as 0, and so comes back as silence.
    auto read = [this](const char16_t* name) { return m_registry.ReadDword(kVolumeKey, name).value_or(0); };
    const ce::DWORD screen = read(kScreenValue);
    const ce::DWORD key = read(kKeyValue);
    const ce::DWORD ringer = read(kRingerValue);
    const ce::DWORD volume = read(kVolumeValue);
    m_registry.WriteDword(kShellOverridesKey, kSavedScreenValue, screen, KeyMode::ExistingOnly);
    m_registry.WriteDword(kShellOverridesKey, kSavedKeyValue, key, KeyMode::ExistingOnly);
    m_registry.WriteDword(kShellOverridesKey, kSavedRingerValue, ringer, KeyMode::ExistingOnly);
    m_registry.WriteDword(kShellOverridesKey, kSavedVolumeValue, volume, KeyMode::ExistingOnly);
}

void CProfileApplier::Mute() {
    // Written here as well as in SetRingVolume, because that method leaves the registry alone when
    // no phone can be opened.
    m_registry.WriteDword(kRingCategoryKey, kInitVolValue, 0, KeyMode::ExistingOnly);
    // Calls the sound service directly, not through SetSpeakerVolume, so the stored speaker volume
    // is not overwritten with 0.
    ce::waveOutSetVolume(ce::HWAVEOUT{}, kMuted);
    SetRingVolume(kMuted);
}

// Reverses SaveVolumes. The registry values are written before the devices are set, so the
// ringer's stored volume returns even when the phone service does not open.
void CProfileApplier::RestoreVolumes() {
    auto saved = [this](const char16_t* name) {
        return m_registry.ReadDword(kShellOverridesKey, name).value_or(0);
    };
    const ce::DWORD screen = saved(kSavedScreenValue);
    const ce::DWORD key = saved(kSavedKeyValue);
    const ce::DWORD ringer = saved(kSavedRingerValue);
    const ce::DWORD volume = saved(kSavedVolumeValue);
    // This value holds a level, not a device volume, so the saved ringer volume is converted
    // first.
    m_registry.WriteDword(kRingCategoryKey, kInitVolValue,
                          static_cast<ce::DWORD>(LevelOfDeviceVolume(ringer)), KeyMode::ExistingOnly);
    m_registry.WriteDword(kVolumeKey, kScreenValue, screen, KeyMode::ExistingOnly);
    m_registry.WriteDword(kVolumeKey, kKeyValue, key, KeyMode::ExistingOnly);
    m_registry.WriteDword(kVolumeKey, kRingerValue, ringer, KeyMode::ExistingOnly);
    m_registry.WriteDword(kVolumeKey, kVolumeValue, volume, KeyMode::ExistingOnly);
    SetSpeakerVolume(volume);
    SetRingVolume(ringer);
}

void CProfileApplier::SetSpeakerVolume(ce::DWORD volume) {
    ce::waveOutSetVolume(ce::HWAVEOUT{}, volume);
    m_registry.WriteDword(kVolumeKey, kVolumeValue, volume, KeyMode::CreateMissing);
}

// The phone is opened before anything is stored: without one, the registry keeps its old ring
// volume. Once it is open, the same volume is stored in two forms, raw and as a level, whatever
// the final call returns.
void CProfileApplier::SetRingVolume(ce::DWORD volume) {
    CPhoneSession phone;
    if (!phone.Open())
        return;
    m_registry.WriteDword(kVolumeKey, kRingerValue, volume, KeyMode::CreateMissing);
    m_registry.WriteDword(kRingCategoryKey, kInitVolValue,
                          static_cast<ce::DWORD>(LevelOfDeviceVolume(volume)), KeyMode::CreateMissing);
    phone.SetRingVolume(volume);
}

void CProfileApplier::ApplyRingType(int ringType) {
    // The value is used as an array index, so it must lie between 0 and size - 1; any other leaves
    // the present ring tone in place.
    if (ringType < 0 || ringType >= static_cast<int>(kRingScripts.size()))
        return;
    m_registry.WriteString(kRingToneKey, kScriptValue, kRingScripts[static_cast<std::size_t>(ringType)]);
}

void CProfileApplier::ApplyAlert(int notificationClass, int alert) {
    // Only the alert is checked here. The class number is used as an index unchecked, so it has to
    // come from NotificationClass, as it does in Apply.
    if (alert < kAlertOff || alert > kAlertVibrateAndPlay)
        return;
    m_registry.WriteDword(kNotificationClassKeys[static_cast<std::size_t>(notificationClass)], kOptionsValue,
                          OptionsOfAlert(alert), KeyMode::CreateMissing);
}

void CProfileApplier::ApplyBluetooth(int bluetooth) {
    // Values outside the range from off to discoverable are dropped before the conversion, and the
    // Bluetooth mode stays as it is.
    if (bluetooth < kBluetoothOff || bluetooth > kBluetoothDiscoverable)
        return;
    ce::BthSetMode(BluetoothModeOf(bluetooth));
}

// Every value other than kCellularOff turns the radio on. The line is held just for this one
// switch and is closed on return.
void CProfileApplier::ApplyCellularPhone(int cellular) {
    CLineSession line;
    if (line.Open())
        line.SwitchRadio(cellular != kCellularOff);
}

} // namespace profilix
