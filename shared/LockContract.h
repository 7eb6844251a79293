#pragma once
// What other programs need to reach Lockveil: the registry key where it keeps its window handle and
// reads its settings, the two messages that may be sent to that handle, and its diagnostic log.

#include "platform/user/User.h"

namespace travona {

// Sent to the window whose handle Lockveil stores as kLockWindowValue.
inline constexpr ce::UINT LSM_SHOW = 1878;         // show the lock screen
inline constexpr ce::UINT LSM_HIDEMSGPANEL = 1039; // hide the new-SMS panel

// HKEY_CURRENT_USER.
inline constexpr const char16_t* kLockveilKey = u"Software\\Halvora\\Travona\\Lockveil";
// REG_DWORD, the lock window's handle; written at every start, never removed.
inline constexpr const char16_t* kLockWindowValue = u"HWND";

// Settings written outside the suite, REG_DWORD; a setting is on only when its value is 1.
inline constexpr const char16_t* kPromptAfterStartUpValue = u"PromptAfterStartUp";         // absent: on
inline constexpr const char16_t* kPromptAfterWakeUpValue = u"PromptAfterWakeUp";           // absent: off
inline constexpr const char16_t* kPromptIfBacklightOffValue = u"PromptIfBacklightOff";     // absent: off
inline constexpr const char16_t* kShowNearestAppointmentValue = u"ShowNearestAppointment"; // absent: on
inline constexpr const char16_t* kShowWeatherValue = u"ShowWeather";                       // absent: on

// The lock screen's diagnostic log at the root of the file system, and the file it rotates into.
inline constexpr const char16_t* kLockLogFile = u"\\log.txt";
inline constexpr const char16_t* kLockLogOldFile = u"\\log.old.txt";

} // namespace travona
