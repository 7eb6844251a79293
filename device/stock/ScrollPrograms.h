#pragma once
// The phone's programs with something to scroll and tap, each a titled window below the taskbar
// filled by one control, with a soft-key menu bar ("Done" closes the program, "Top" scrolls the
// control back to its start):
//   "\Windows\LongList.exe"   "Long List": a report-view list of 500 check-box rows, one line each,
//                             its vertical range 0..499 and its position the top row's index
//   "\Windows\Folders.exe"    "Folders": a tree view of the device's folders and files
//   "\Windows\InkNote.exe"    "Note": a rich-ink note of long lines, wider and taller than the screen
//   "\Windows\WebPage.exe"    "Web Page": an HTML view of a page wider and taller than the screen
// and the suite's sibling task switcher "\Program Files\Travona\Taskflip.EXE", which shows a window
// and records its command line (device/stock/StartRecord.h, under "taskflip").

#include "platform/kernel/Device.h"

namespace travona::stock {

inline constexpr const char16_t* kLongListClass = u"LongListWindow";
inline constexpr const char16_t* kLongListTitle = u"Long List";
inline constexpr int kLongListRows = 500;
inline constexpr const char16_t* kFoldersClass = u"FoldersWindow";
inline constexpr const char16_t* kFoldersTitle = u"Folders";
inline constexpr const char16_t* kInkNoteClass = u"InkNoteWindow";
inline constexpr const char16_t* kInkNoteTitle = u"Note";
inline constexpr const char16_t* kWebPageClass = u"WebPageWindow";
inline constexpr const char16_t* kWebPageTitle = u"Web Page";
inline constexpr const char16_t* kTaskflipClass = u"TaskflipWindow";
inline constexpr const char16_t* kTaskflipTitle = u"Taskflip";

// The soft keys' commands.
inline constexpr ce::UINT kScrollProgramDone = 100;
inline constexpr ce::UINT kScrollProgramTop = 101;

// Registers the images "longlist", "folders", "inknote", "webpage" and "taskflip".
void RegisterScrollPrograms(ce::Device& device);

} // namespace travona::stock
