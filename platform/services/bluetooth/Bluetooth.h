#pragma once
// The Bluetooth utility's radio mode: off, connectable, or connectable and discoverable.

#include "platform/kernel/Types.h"

namespace ce {

inline constexpr DWORD BTH_POWER_OFF = 0;
inline constexpr DWORD BTH_CONNECTABLE = 1;
inline constexpr DWORD BTH_DISCOVERABLE = 2;

// Both return ERROR_SUCCESS or a Win32 error code.
int BthGetMode(DWORD* mode);
int BthSetMode(DWORD mode);

} // namespace ce
