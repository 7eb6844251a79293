#pragma once
// What the shell tells about a path: its icon (large or small), display name, type name and
// attributes. Folders are typed "Folder"; a shortcut shows its target's icon; a program shows the
// first icon of its image's resources, or the shell's application icon.

#include "platform/kernel/Types.h"

namespace ce {

inline constexpr UINT SHGFI_LARGEICON = 0x000000;
inline constexpr UINT SHGFI_SMALLICON = 0x000001;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000010;
inline constexpr UINT SHGFI_ICON = 0x000100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x000200;
inline constexpr UINT SHGFI_TYPENAME = 0x000400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x000800;

// SHGFI_ATTRIBUTES reports these.
inline constexpr DWORD SFGAO_LINK = 0x00010000;
inline constexpr DWORD SFGAO_FOLDER = 0x20000000;

struct SHFILEINFO {
    HICON hIcon;           // with SHGFI_ICON: a new icon that the caller destroys
    int iIcon = 0;         // index in the shell's icon list
    DWORD dwAttributes = 0;
    WCHAR szDisplayName[260] = {};
    WCHAR szTypeName[80] = {};
};

// 1 on success, 0 on failure.
// A path that does not exist answers 0, unless SHGFI_USEFILEATTRIBUTES says to take `attributes`.
std::uintptr_t SHGetFileInfo(LPCWSTR path, DWORD attributes, SHFILEINFO* info, UINT infoSize, UINT flags);

} // namespace ce
