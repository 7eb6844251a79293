#pragma once
// What the shell tells about a path: its icon (large or small), display name, type name and
// attributes. Folders are typed "Folder"; a shortcut shows its target's icon; a program shows the
// first icon of its image's resources, or the shell's application icon.
//
// The shell keeps two system image lists, of small and of large icons, shared by every process:
// SHGFI_SYSICONINDEX puts the path's index in one of them into iIcon and answers that list's handle.
// All folders share one index, every file of one extension another, each program its own; a storage
// card (a folder at the root named "Storage Card", or given FILE_ATTRIBUTE_TEMPORARY with
// SHGFI_USEFILEATTRIBUTES, as the phone marks its mount points) is typed "Removable Storage" and has
// an index of its own.

#include "platform/kernel/Types.h"

namespace ce {

inline constexpr UINT SHGFI_LARGEICON = 0x000000;
inline constexpr UINT SHGFI_SMALLICON = 0x000001;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000010;
inline constexpr UINT SHGFI_ICON = 0x000100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x000200;
inline constexpr UINT SHGFI_TYPENAME = 0x000400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x000800;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x004000;

// How the phone marks a storage card's folder.
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;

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

// 1 on success (with SHGFI_SYSICONINDEX, the system list's HIMAGELIST value), 0 on failure.
// A path that does not exist answers 0, unless SHGFI_USEFILEATTRIBUTES says to take `attributes`.
std::uintptr_t SHGetFileInfo(LPCWSTR path, DWORD attributes, SHFILEINFO* info, UINT infoSize, UINT flags);

} // namespace ce
