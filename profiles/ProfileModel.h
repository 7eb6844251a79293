#pragma once
// What a profile file can say: its keys, the words each key accepts with the index that applying and
// checking work with, and the volume arithmetic shared by both directions.

#include "platform/kernel/Types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace profilix {

// Every line is read in pieces of at most this many bytes; a longer line counts as several lines.
inline constexpr int kLinePieceBytes = 1023;

enum class ProfileKey {
    SoundMode,
    RingType,
    SpeakerVolume,
    RingVolume,
    SmsNotifyType,
    MmsNotifyType,
    VoiceMailNotifyType,
    EmailNotifyType,
    BluetoothMode,
    CellularPhone,
};

// One setting of a profile: the key and its value index, or for the two volume keys the level 0..5.
struct ProfileSetting {
    ProfileKey key = ProfileKey::SoundMode;
    int value = 0;
    constexpr bool operator==(const ProfileSetting&) const = default;
};

struct NamedValue {
    std::u16string_view name;
    int index = 0;
};

inline constexpr std::u16string_view kUnchanged = u"Unchanged";

inline constexpr std::array<NamedValue, 10> kKeyNames{{
    {u"SoundMode", static_cast<int>(ProfileKey::SoundMode)},
    {u"RingType", static_cast<int>(ProfileKey::RingType)},
    {u"SpeakerVolume", static_cast<int>(ProfileKey::SpeakerVolume)},
    {u"RingVolume", static_cast<int>(ProfileKey::RingVolume)},
    {u"SMSNotifyType", static_cast<int>(ProfileKey::SmsNotifyType)},
    {u"MMSNotifyType", static_cast<int>(ProfileKey::MmsNotifyType)},
    {u"VoiceMailNotifyType", static_cast<int>(ProfileKey::VoiceMailNotifyType)},
    {u"EmailNotifyType", static_cast<int>(ProfileKey::EmailNotifyType)},
    {u"BluetoothMode", static_cast<int>(ProfileKey::BluetoothMode)},
    {u"CellularPhone", static_cast<int>(ProfileKey::CellularPhone)},
}};

// Sound modes, as the shell's "Mode" value numbers them.
inline constexpr int kSoundModeNormal = 0;
inline constexpr int kSoundModeVibration = 1;
inline constexpr int kSoundModeSilent = 2;
inline constexpr std::array<NamedValue, 2> kSoundModeNames{{
    {u"Vibration", kSoundModeVibration},
    {u"Silent", kSoundModeSilent},
}};

inline constexpr int kRingTypeCount = 8;
inline constexpr std::array<NamedValue, kRingTypeCount> kRingTypeNames{{
    {u"Off", 0},
    {u"Ring", 1},
    {u"Ring one", 2},
    {u"Ring Increasing", 3},
    {u"Vibrate", 4},
    {u"Vibrate then ring", 5},
    {u"Vibrate and ring", 6},
    {u"Vibrate3x and increasing ring", 7},
}};

// Alert of a notification class; 0 is "no setting".
inline constexpr int kAlertNone = 0;
inline constexpr int kAlertOff = 1;
inline constexpr int kAlertPlaySound = 2;
inline constexpr int kAlertVibrate = 3;
inline constexpr int kAlertVibrateAndPlay = 4;
inline constexpr std::array<NamedValue, 4> kAlertNames{{
    {u"Off", kAlertOff},
    {u"Play sound", kAlertPlaySound},
    {u"Vibrate", kAlertVibrate},
    {u"Vibrate and play", kAlertVibrateAndPlay},
}};

// Bluetooth; 0 is "no setting".
inline constexpr int kBluetoothNone = 0;
inline constexpr int kBluetoothOff = 1;
inline constexpr int kBluetoothOn = 2;
inline constexpr int kBluetoothDiscoverable = 3;
inline constexpr std::array<NamedValue, 3> kBluetoothNames{{
    {u"Off", kBluetoothOff},
    {u"On", kBluetoothOn},
    {u"On (Discoverable)", kBluetoothDiscoverable},
}};

// The phone radio: only "Off" turns it off, every other word means on.
inline constexpr int kCellularOn = 1;
inline constexpr int kCellularOff = 2;
inline constexpr std::u16string_view kCellularOffName = u"Off";

// The notification class (0 SMS, 1 MMS, 2 voice mail, 3 e-mail) a key names, if it names one.
constexpr std::optional<int> NotificationClass(ProfileKey key) {
    switch (key) {
    case ProfileKey::SmsNotifyType:
        return 0;
    case ProfileKey::MmsNotifyType:
        return 1;
    case ProfileKey::VoiceMailNotifyType:
        return 2;
    case ProfileKey::EmailNotifyType:
        return 3;
    default:
        return std::nullopt;
    }
}

// Volumes: a percentage 0..100 in the file, a level 0..5 in between, and on the device a 32-bit value
// with the same 16-bit volume in both channels.
inline constexpr int kVolumePercentMax = 100;
inline constexpr int kVolumePercentPerLevel = 20;
inline constexpr int kVolumeLevelMax = 5;
inline constexpr ce::DWORD kChannelStepPerLevel = 13107; // level 5 is 65535, a channel at full
inline constexpr std::uint64_t kDeviceVolumeFull = 0xFFFFFFFFu;

constexpr ce::DWORD DeviceVolumeForLevel(int level) {
    const ce::DWORD channel =
        static_cast<ce::DWORD>(std::clamp(level, 0, kVolumeLevelMax)) * kChannelStepPerLevel;
    return channel | (channel << 16);
}

constexpr int LevelOfDeviceVolume(ce::DWORD volume) {
    return static_cast<int>(static_cast<std::uint64_t>(volume) * kVolumeLevelMax / kDeviceVolumeFull);
}

// The shell's "Mode" read back as a sound mode: anything but vibration or silent, or no value, is normal.
constexpr int SoundModeOfShellMode(std::optional<ce::DWORD> mode) {
    if (mode == static_cast<ce::DWORD>(kSoundModeVibration))
        return kSoundModeVibration;
    if (mode == static_cast<ce::DWORD>(kSoundModeSilent))
        return kSoundModeSilent;
    return kSoundModeNormal;
}

// A notification class's "Options" value read back as an alert; other values are no alert.
inline constexpr ce::DWORD kOptionsAlertBase = 7;
constexpr int AlertOfOptions(std::optional<ce::DWORD> options) {
    if (!options || *options < kOptionsAlertBase + kAlertOff ||
        *options > kOptionsAlertBase + kAlertVibrateAndPlay)
        return kAlertNone;
    return static_cast<int>(*options - kOptionsAlertBase);
}
constexpr ce::DWORD OptionsOfAlert(int alert) {
    return kOptionsAlertBase + static_cast<ce::DWORD>(alert);
}

// The Bluetooth radio's modes (off 0, connectable 1, discoverable 2) are one below the profile's indexes.
constexpr ce::DWORD BluetoothModeOf(int bluetooth) {
    return static_cast<ce::DWORD>(bluetooth - kBluetoothOff);
}
constexpr std::optional<int> BluetoothOfMode(ce::DWORD mode) {
    if (mode > BluetoothModeOf(kBluetoothDiscoverable))
        return std::nullopt;
    return static_cast<int>(mode) + kBluetoothOff;
}

constexpr int LevelOfPercent(long long percent) {
    return static_cast<int>(std::clamp<long long>(percent, 0, kVolumePercentMax) / kVolumePercentPerLevel);
}

} // namespace profilix
