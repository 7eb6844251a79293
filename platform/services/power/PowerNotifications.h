#pragma once
// Power notifications as programs ask for them: the event codes, the power state flags and the
// message that a registered message queue receives.

#include "platform/kernel/Types.h"

#include <cstddef>

namespace ce {

// Event codes and the mask bits that ask for them.
inline constexpr DWORD PBT_TRANSITION = 0x00000001;
inline constexpr DWORD PBT_RESUME = 0x00000002;
inline constexpr DWORD PBT_POWERSTATUSCHANGE = 0x00000004;
inline constexpr DWORD PBT_POWERINFOCHANGE = 0x00000008;
inline constexpr DWORD POWER_NOTIFY_ALL = 0xFFFFFFFF;

// Power state flags of a transition.
inline constexpr DWORD POWER_STATE_ON = 0x00010000;
inline constexpr DWORD POWER_STATE_OFF = 0x00020000;
inline constexpr DWORD POWER_STATE_CRITICAL = 0x00040000;
inline constexpr DWORD POWER_STATE_BOOT = 0x00080000;
inline constexpr DWORD POWER_STATE_IDLE = 0x00100000;
inline constexpr DWORD POWER_STATE_SUSPEND = 0x00200000;
inline constexpr DWORD POWER_STATE_UNATTENDED = 0x00400000;
inline constexpr DWORD POWER_STATE_RESET = 0x00800000;
inline constexpr DWORD POWER_STATE_USERIDLE = 0x01000000;
inline constexpr DWORD POWER_STATE_PASSWORD = 0x10000000;

// The message that a queue receives: the event code, the flags, the length of what follows and
// either the new state's name (a transition) or the power information (an information change).
struct POWER_BROADCAST_POWER_INFO {
    DWORD dwNumLevels = 0;
    DWORD dwBatteryLifeTime = 0;
    DWORD dwBatteryFullLifeTime = 0;
    DWORD dwBackupBatteryLifeTime = 0;
    DWORD dwBackupBatteryFullLifeTime = 0;
    BYTE bACLineStatus = 0;
    BYTE bBatteryFlag = 0;
    BYTE bBatteryLifePercent = 0;
    BYTE bBackupBatteryFlag = 0;
    BYTE bBackupBatteryLifePercent = 0;
};
inline constexpr BYTE AC_LINE_OFFLINE = 0x00;
inline constexpr BYTE AC_LINE_ONLINE = 0x01;
inline constexpr BYTE BATTERY_FLAG_HIGH = 0x01;
inline constexpr BYTE BATTERY_FLAG_LOW = 0x02;
inline constexpr BYTE BATTERY_FLAG_CRITICAL = 0x04;
inline constexpr BYTE BATTERY_FLAG_CHARGING = 0x08;
inline constexpr std::size_t kPowerBroadcastHeader = 12;
inline constexpr std::size_t kBatteryPercentOffset = kPowerBroadcastHeader + 22;

HANDLE RequestPowerNotifications(HANDLE messageQueue, DWORD flags);
DWORD StopPowerNotifications(HANDLE notification);

} // namespace ce
