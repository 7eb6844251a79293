#pragma once
// The Pocket PC shell library as the programs call it: full screen, menu bars, opening files and
// programs, and registry change notifications delivered as window messages.

#include "platform/kernel/Types.h"

namespace ce {

// SHFullScreen.
inline constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
inline constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
inline constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
inline constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
inline constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
inline constexpr DWORD SHFS_HIDESTARTICON = 0x0020;
BOOL SHFullScreen(HWND hwnd, DWORD state);

// The menu bar that the shell keeps for a window, or null when the window has none.
HWND SHFindMenuBar(HWND hwnd);
inline constexpr const char16_t* kMenuBarClass = u"menu_worker";

BOOL SHInitExtraControls();

// ShellExecuteEx.
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;
struct SHELLEXECUTEINFO {
    DWORD cbSize = sizeof(SHELLEXECUTEINFO);
    ULONG fMask = 0;
    HWND hwnd;
    LPCWSTR lpVerb = nullptr;
    LPCWSTR lpFile = nullptr;
    LPCWSTR lpParameters = nullptr;
    LPCWSTR lpDirectory = nullptr;
    int nShow = 0;
    HINSTANCE hInstApp;
    void* lpIDList = nullptr;
    LPCWSTR lpClass = nullptr;
    HKEY hkeyClass;
    DWORD dwHotKey = 0;
    HANDLE hIcon;
    HANDLE hProcess;
};
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_NOASSOC = 31;
// Starts a device executable or opens a shortcut to one; anything else it cannot open fails.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

// Registry change notifications, delivered as `message` to `hwnd` on each change of the value (wParam
// is the user data, lParam unused).
using HREGNOTIFY = HANDLE;
struct NOTIFICATIONCONDITION; // conditions are not used by the suite: every change notifies
LONG RegistryNotifyWindow(HKEY root, LPCWSTR subKey, LPCWSTR valueName, HWND hwnd, UINT message, DWORD userData,
                          const NOTIFICATIONCONDITION* condition, HREGNOTIFY* notification);
LONG RegistryCloseNotification(HREGNOTIFY notification);

// What SHFullScreen last asked for each window, as the shell keeps it (for the emulator's own view).
DWORD ShellFullScreenState(HWND hwnd);

} // namespace ce
