#pragma once
// The lock window's own message numbers and its timers. LSM_SHOW and LSM_HIDEMSGPANEL, which other
// programs send, are in shared/LockContract.h.

#include "shared/LockContract.h"

#include "platform/user/User.h"

namespace lockveil {

using travona::LSM_HIDEMSGPANEL;
using travona::LSM_SHOW;

// Registry change notifications of the phone's state values.
inline constexpr ce::UINT LSM_MISSEDCALLS = 1034;
inline constexpr ce::UINT LSM_UNREADEMAIL = 1035;
inline constexpr ce::UINT LSM_UNREADSMS = 1036;
inline constexpr ce::UINT LSM_SIGNAL = 1037;
// From the telephony callback.
inline constexpr ce::UINT LSM_CALLSTARTED = 1040;
inline constexpr ce::UINT LSM_CALLENDED = 1041;
// From the telephony callback, beyond what the phone's call monitoring reports by default: the
// offered call was connected (answered by the phone program, its keys or the network's side).
inline constexpr ce::UINT LSM_CALLCONNECTED = ce::WM_APP + 10;
// From the power watcher thread.
inline constexpr ce::UINT LSM_BATTERYPERCENT = 1326;
inline constexpr ce::UINT LSM_POWERTRANSITION = 1327;

// The lock window's own: its display settings changed.
inline constexpr ce::UINT LSM_DISPLAYSETTINGS = ce::WM_APP + 1;
// The lock window's own: a value of the weather line changed.
inline constexpr ce::UINT LSM_WEATHERVALUES = ce::WM_APP + 2;

// Timers of the lock window: id and period in milliseconds.
inline constexpr ce::UINT TIMER_CLOCK = 7282;
inline constexpr ce::UINT TIMER_CLOCK_PERIOD = 700;
inline constexpr ce::UINT TIMER_SLIDEBACK = 7284;
inline constexpr ce::UINT TIMER_SLIDEBACK_PERIOD = 0;
inline constexpr ce::UINT TIMER_STARTUP = 7285;
inline constexpr ce::UINT TIMER_STARTUP_PERIOD = 50;
inline constexpr ce::UINT TIMER_MSGPANEL = 7286;
inline constexpr ce::UINT TIMER_MSGPANEL_PERIOD = 15000;
inline constexpr ce::UINT TIMER_LOCKDOWN = 7287;
inline constexpr ce::UINT TIMER_LOCKDOWN_PERIOD = 50;

// The settings change that the system broadcasts after a screen rotation.
inline constexpr ce::WPARAM kRotationSettingChange = 0x3002;

} // namespace lockveil
