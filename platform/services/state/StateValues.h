#pragma once
// The phone's state as its services publish it in the registry for the shell, which shows it on the
// taskbar and learns of each change through a registry notification: the battery and its charger,
// the call on the line, the phone radio and Bluetooth. Each value is written only when it changes,
// and never while the caller holds the device lock (a write notifies its watchers at once).

#include "platform/kernel/Device.h"

#include <optional>

namespace ce {

// Under HKEY_LOCAL_MACHINE.
inline constexpr const char16_t* kBatteryStateKey = u"System\\State\\Battery";
inline constexpr const char16_t* kBatteryPercentValue = u"Percent";
inline constexpr const char16_t* kAcLineValue = u"AC Line"; // 1 on the charger, else 0
inline constexpr const char16_t* kPhoneStateKey = u"System\\State\\Phone";
inline constexpr const char16_t* kCallStateValue = u"Call";   // a CallStateValue
inline constexpr const char16_t* kRadioStateValue = u"Radio"; // the equipment state, 0 without a radio
inline constexpr const char16_t* kBluetoothStateKey = u"System\\State\\Bluetooth";
inline constexpr const char16_t* kBluetoothModeValue = u"Mode";

enum class CallStateValue : DWORD { None = 0, Ringing = 1, Connected = 2 };

// The radio's published value: its equipment state, or 0 when the phone has none.
constexpr DWORD RadioStateValue(std::optional<DWORD> equipmentState) { return equipmentState.value_or(0); }

void PublishState(Device& device, const char16_t* key, const char16_t* name, DWORD value);
void PublishPowerState(Device& device, int batteryPercent, bool acLine);
// The value as published, or `fallback` when it never was.
DWORD PublishedState(Device& device, const char16_t* key, const char16_t* name, DWORD fallback = 0);

} // namespace ce
