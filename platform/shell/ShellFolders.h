#pragma once
// The phone's special folders, by their CSIDL numbers.

#include "platform/kernel/Types.h"

namespace ce {

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PROGRAMS = 0x0002;     // "\Windows\Start Menu\Programs"
inline constexpr int CSIDL_PERSONAL = 0x0005;     // "\My Documents"
inline constexpr int CSIDL_STARTUP = 0x0007;      // "\Windows\StartUp"
inline constexpr int CSIDL_STARTMENU = 0x000B;    // "\Windows\Start Menu"
inline constexpr int CSIDL_WINDOWS = 0x0024;      // "\Windows"
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026; // "\Program Files"

// Writes the folder's device path (up to MAX_PATH characters with its terminator) into `path`. With
// `create` a missing folder is made. FALSE for an unknown CSIDL or a folder that is not there.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int csidl, BOOL create);

} // namespace ce
