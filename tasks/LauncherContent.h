#pragma once
// Where the launchers' entries come from: the Start menu's Programs folder and every Control Panel
// applet of "\Windows\*.cpl". The Programs and Settings views take them as grid items (one level of
// the Start menu, in the order found); the item chooser takes the same scans for its list (every
// shortcut of every sub-folder).

#include "tasks/GridItem.h"
#include "tasks/skin/TaskSkin.h"

#include <functional>
#include <string>
#include <vector>

namespace taskwarden {

enum class EntryKind { Folder, Shortcut };
struct StartMenuEntry {
    std::u16string path; // the full path
    std::u16string name; // the entry's own name
    EntryKind kind = EntryKind::Shortcut;
};

enum class StartMenuDepth { OneLevel, Recursive };
// The Programs folder's shortcuts (files whose lower-cased path holds ".lnk"), in the order the file
// system gives them. One level reports the sub-folders too; recursive walks them instead. False when
// the folder cannot be had.
bool ScanStartMenu(StartMenuDepth depth, const std::function<void(const StartMenuEntry&)>& take);

struct AppletEntry {
    std::u16string name; // as the applet gives it
    int index = 0;
    std::u16string library;
    // The library's own: make what is needed of it inside `take`, as the library is freed after.
    ce::HICON icon;
};
enum class AppletScan { NoLibraries, Scanned };
// Every applet of every library, in the order found, without empty names and without a name equal to
// the one before it in the same library. A library that refuses to start ends the scan. `parent` is
// handed to the applets as their window.
AppletScan ScanControlPanel(ce::HWND parent, const std::function<void(const AppletEntry&)>& take);

// Icons are made compatible with `screen`.
void LoadProgramItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HDC screen);
void LoadControlPanelItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HWND parent, ce::HDC screen);

} // namespace taskwarden
