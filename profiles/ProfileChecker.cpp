#include "profiles/ProfileChecker.h"

#include "profiles/LineSession.h"
#include "shared/ProfileContract.h"

#include "platform/services/bluetooth/Bluetooth.h"

namespace profilix {

namespace {

using namespace travona;

constexpr std::size_t kMostScriptChars = 128;
// What a Bluetooth mode outside the known ones reads as: unequal to every profile value.
constexpr int kUnknownBluetooth = -1;

std::optional<int> CurrentCellularPhone() {
    CLineSession line;
    if (!line.Open())
        return std::nullopt;
    const std::optional<bool> on = line.RadioOn();
    if (!on)
        return std::nullopt;
    return *on ? kCellularOn : kCellularOff;
}

} // namespace

bool CProfileChecker::Matches(const ProfileSetting& setting) const {
    const std::optional<int> current = Current(setting);
    return !current || *current == setting.value;
}

std::optional<int> CProfileChecker::Current(const ProfileSetting& setting) const {
    if (const std::optional<int> notificationClass = NotificationClass(setting.key)) {
        return AlertOfOptions(m_registry.ReadDword(
            kNotificationClassKeys[static_cast<std::size_t>(*notificationClass)], kOptionsValue));
    }
    switch (setting.key) {
    case ProfileKey::SoundMode:
        return SoundModeOfShellMode(m_registry.ReadDword(kShellOverridesKey, kModeValue));
    case ProfileKey::RingType:
        return CurrentRingType();
    case ProfileKey::SpeakerVolume:
        return LevelOfDeviceVolume(m_registry.ReadDword(kVolumeKey, kVolumeValue).value_or(0));
    case ProfileKey::RingVolume:
        // A phone whose radio cannot be asked has no ring to compare.
        if (!CurrentCellularPhone())
            return std::nullopt;
        return LevelOfDeviceVolume(m_registry.ReadDword(kVolumeKey, kRingerValue).value_or(0));
    case ProfileKey::BluetoothMode:
        return CurrentBluetooth();
    case ProfileKey::CellularPhone:
        return CurrentCellularPhone();
    default:
        return std::nullopt;
    }
}

// A script that is none of the known ones reads as the first ring type, as a missing one does.
int CProfileChecker::CurrentRingType() const {
    const std::optional<std::u16string> script =
        m_registry.ReadString(kRingToneKey, kScriptValue, kMostScriptChars);
    if (script) {
        for (std::size_t index = 0; index < kRingScripts.size(); ++index) {
            if (*script == kRingScripts[index])
                return static_cast<int>(index);
        }
    }
    return 0;
}

std::optional<int> CProfileChecker::CurrentBluetooth() const {
    ce::DWORD mode = 0;
    if (ce::BthGetMode(&mode) != static_cast<int>(ce::ERROR_SUCCESS))
        return std::nullopt;
    return BluetoothOfMode(mode).value_or(kUnknownBluetooth);
}

} // namespace profilix
