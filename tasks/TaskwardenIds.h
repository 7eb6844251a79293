#pragma once
// Taskwarden's fixed numbers: its window messages, commands, child window ids, timers and the files
// it keeps in its program folder.

#include "platform/kernel/Types.h"

namespace taskwarden {

// Window messages between the views, the bar and the main window. Plain numbers, not offsets from
// WM_USER: the settings sheet and the views of other builds send them too.
inline constexpr ce::UINT MSG_ITEM_CHOSEN = 5001;
inline constexpr ce::UINT MSG_RELOAD_HOME = 5002;
inline constexpr ce::UINT MSG_SHOW_PROGRAMS = 8024;
inline constexpr ce::UINT MSG_SHOW_SETTINGS = 8025;
inline constexpr ce::UINT MSG_SHOW_TASKS = 8026;
inline constexpr ce::UINT MSG_TASKS_CLOSED = 8027;

// wParam of MSG_TASKS_CLOSED.
inline constexpr ce::WPARAM kClosedAll = 0;
inline constexpr ce::WPARAM kClosedAllButFirst = 1;

// Commands of the main window's soft keys (menu resource 130).
inline constexpr ce::UINT IDM_LEFT_SOFTKEY = 32771;
inline constexpr ce::UINT IDM_RIGHT_SOFTKEY = 32774;

// Resources.
inline constexpr int IDD_MAIN = 102;
inline constexpr int IDR_SOFTKEYS = 130;
inline constexpr int IDI_MAIN = 128;
// A soft-key bar of one "OK" (the About dialog's).
inline constexpr int IDR_OK_SOFTKEY = 131;
// The skinned message box (no caption, no controls) and the hard-button dialog with its soft keys
// "Done" and "Cancel".
inline constexpr int IDD_SKIN_MESSAGE_BOX = 139;
inline constexpr int IDD_HARD_BUTTON = 141;
inline constexpr int IDR_HARD_BUTTON_SOFTKEYS = 141;
inline constexpr ce::UINT IDM_HARD_BUTTON_DONE = 32771;
inline constexpr ce::UINT IDM_HARD_BUTTON_CANCEL = 32774;

// Child windows of the main window.
inline constexpr ce::UINT IDC_BAR = 2000;
inline constexpr ce::UINT IDC_HOME_VIEW = 2001;
inline constexpr ce::UINT IDC_PROGRAMS_VIEW = 2002;
inline constexpr ce::UINT IDC_SETTINGS_VIEW = 2003;
inline constexpr ce::UINT IDC_TASKS_VIEW = 2004;

// Timers.
inline constexpr ce::UINT TIMER_PLACEMENT = 0; // one-shot re-placement off Portrait
inline constexpr ce::UINT TIMER_PLACEMENT_MS = 50;
inline constexpr ce::UINT TIMER_FLIP = 1; // a grid view's page flip
inline constexpr ce::UINT TIMER_FLIP_MS = 10;

// The settings sheet: its menu bar ("Tools" and "Cancel"), its two pages and the About dialog.
inline constexpr int IDR_SHEET_MENU = 133;
inline constexpr ce::UINT IDM_TOOLS = 32779;
inline constexpr ce::UINT IDM_SAVE_AND_EXIT = 32780;
inline constexpr ce::UINT IDM_ABOUT = 32782;
inline constexpr ce::UINT IDM_SHEET_CANCEL = 32783;
inline constexpr int IDD_GENERAL_PAGE = 134;
inline constexpr int IDD_SNAPGRAB_PAGE = 136;
inline constexpr int IDD_ABOUT = 100;
// The General page's controls.
inline constexpr int IDC_HOME_LABEL = 1000;
inline constexpr int IDC_HOME_LIST = 1001;
inline constexpr int IDC_ADD = 1002;
inline constexpr int IDC_DELETE = 1003;
inline constexpr int IDC_MOVE_UP = 1004;
inline constexpr int IDC_MOVE_DOWN = 1005;
// The Screen Capture page's controls.
inline constexpr int IDC_SAVE_TO_LABEL = 1120;
inline constexpr int IDC_SAVE_FOLDER = 1121;
inline constexpr int IDC_NAME_PREFIX = 1122;
inline constexpr int IDC_PROMPT_BEFORE = 1123;
inline constexpr int IDC_PROMPT_DONE = 1124;
inline constexpr int IDC_BROWSE = 1125;
inline constexpr int IDC_ASSIGN_BUTTON = 1126;
inline constexpr int IDC_PREFIX_LABEL = 1127;
// The About dialog's lines.
inline constexpr int IDC_ABOUT_NAME = 1200;
inline constexpr int IDC_ABOUT_VERSION = 1201;
inline constexpr int IDC_ABOUT_SUITE = 1202;

// Files in the program folder.
inline constexpr const char16_t* kExceptFile = u"Except.data";
inline constexpr const char16_t* kHomeAppFile = u"TaskHomeApp.dat";
inline constexpr const char16_t* kInterfacesFolder = u"interfaces\\";
inline constexpr const char16_t* kSkinIndexFile = u"Default.inf";

// The item chooser and the folder dialog: their templates, controls and the chooser's fill timer.
// Both take the main window's soft keys (menu 130) relabelled "Done" and "Cancel".
inline constexpr int IDD_ITEM_TYPE = 132;
inline constexpr int IDD_FOLDER = 140;
inline constexpr ce::UINT IDM_CHOOSER_DONE = IDM_LEFT_SOFTKEY;
inline constexpr ce::UINT IDM_CHOOSER_CANCEL = IDM_RIGHT_SOFTKEY;
inline constexpr int IDC_FOLDER_TREE = 1003;
inline constexpr int IDC_TYPE_COMBO = 1004;
inline constexpr int IDC_ITEM_LIST = 1005;
inline constexpr int IDC_TYPE_LABEL = 1008;
inline constexpr ce::UINT TIMER_CHOOSER_FILL = 2; // one-shot: the first fill, once the dialog shows
inline constexpr ce::UINT TIMER_CHOOSER_FILL_MS = 30;
// The chooser's last type (0 Programs, 1 Settings, 2 Files), under HKEY_CURRENT_USER.
inline constexpr const char16_t* kTaskwardenKey = u"Software\\Halvora\\Travona\\Taskwarden";
inline constexpr const char16_t* kTypeAddItemValue = u"TypeAddItem";

} // namespace taskwarden
