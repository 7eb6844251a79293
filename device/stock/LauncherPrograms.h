#pragma once
// The phone's programs that a launcher opens, beyond the phone and messaging: the browser
// ("\Windows\iexplore.exe"), the media player ("\Windows\wmplayer.exe", which quits on Ctrl+Q), notes
// ("\Windows\Notes.exe"), contacts, calendar and tasks ("\Windows\poutlook.exe", by its argument),
// File Explorer ("\Windows\fexplore.exe", showing the folder it was given), the Control Panel
// ("\Windows\ctlpnl.exe", opening "LIBRARY,INDEX" as a titled window), and the suite's sibling
// programs "Procwatch.exe" and "Snapgrab.exe" in its program folder. Each records its starts
// (device/stock/StartRecord.h) under its image name.

#include "platform/kernel/Device.h"

namespace travona::stock {

inline constexpr const char16_t* kBrowserClass = u"IExplore";
inline constexpr const char16_t* kBrowserTitle = u"Internet Explorer";
inline constexpr const char16_t* kMediaPlayerClass = u"WMP Skin Host";
inline constexpr const char16_t* kMediaPlayerTitle = u"Windows Media";
inline constexpr const char16_t* kNotesClass = u"Notes";
inline constexpr const char16_t* kNotesTitle = u"Notes";
inline constexpr const char16_t* kOutlookClass = u"PimWindow";
inline constexpr const char16_t* kExplorerClass = u"Explore";
inline constexpr const char16_t* kExplorerTitle = u"File Explorer";
inline constexpr const char16_t* kControlPanelClass = u"CtlPnlWindow";
inline constexpr const char16_t* kControlPanelTitle = u"Settings";
inline constexpr const char16_t* kProcwatchClass = u"ProcwatchWindow";
inline constexpr const char16_t* kProcwatchTitle = u"Procwatch";
inline constexpr const char16_t* kSnapgrabClass = u"SnapgrabWindow";
inline constexpr const char16_t* kSnapgrabTitle = u"Snapgrab";

// Registers the images "iexplore", "wmplayer", "notes", "poutlook", "fexplore", "ctlpnl",
// "procwatch" and "snapgrab".
void RegisterLauncherPrograms(ce::Device& device);

} // namespace travona::stock
