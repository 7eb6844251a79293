#pragma once
// Control Panel applets: a ".cpl" library exports "CPlApplet", which the Control Panel (and any
// program that lists applets) calls with these requests. Layouts are the phone's, byte for byte.

#include "platform/kernel/Types.h"

#include <cstddef>

namespace ce {

inline constexpr UINT CPL_INIT = 1;
inline constexpr UINT CPL_GETCOUNT = 2;
inline constexpr UINT CPL_INQUIRE = 3;
inline constexpr UINT CPL_SELECT = 4;
inline constexpr UINT CPL_DBLCLK = 5;
inline constexpr UINT CPL_STOP = 6;
inline constexpr UINT CPL_EXIT = 7;
inline constexpr UINT CPL_NEWINQUIRE = 8;

inline constexpr const char16_t* kAppletEntryName = u"CPlApplet";

// The answer to CPL_NEWINQUIRE (lParam2 points at it): 468 bytes on the phone.
struct NEWCPLINFO {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    DWORD dwHelpContext = 0;
    LONG lData = 0;
    HICON hIcon;
    WCHAR szName[32] = {};
    WCHAR szInfo[64] = {};
    WCHAR szHelpFile[128] = {};
};
static_assert(sizeof(NEWCPLINFO) == 468);
static_assert(offsetof(NEWCPLINFO, lData) == 12);
static_assert(offsetof(NEWCPLINFO, hIcon) == 16);
static_assert(offsetof(NEWCPLINFO, szName) == 20);
static_assert(offsetof(NEWCPLINFO, szInfo) == 84);
static_assert(offsetof(NEWCPLINFO, szHelpFile) == 212);

// The entry point: (owner window, request, lParam1, lParam2). CPL_INIT answers non-zero to go on;
// CPL_GETCOUNT the number of applets; CPL_NEWINQUIRE fills the NEWCPLINFO at lParam2 for applet
// lParam1; CPL_DBLCLK opens applet lParam1.
using APPLET_PROC = LONG (*)(HWND owner, UINT message, LPARAM lParam1, LPARAM lParam2);

} // namespace ce
