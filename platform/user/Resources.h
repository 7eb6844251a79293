#pragma once
// Program and library resources: dialog templates, soft-key menus and icons, found by id through the
// module that holds them. A program image (or a library image) declares its resources in C++ as a
// ResourceTable of constant data and registers it with its image name; a running process finds its
// own through its instance handle, a loaded library's through the module handle LoadLibrary gave.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ce {

class Device;

// Resource names are ids passed where the phone's calls take a name, as its headers do.
inline LPCWSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCWSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }
inline WORD RESOURCE_ID(LPCWSTR name) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)); }

// Dialog styles that templates name.
inline constexpr DWORD DS_MODALFRAME = 0x00000080;
inline constexpr DWORD DS_SETFONT = 0x00000040;
inline constexpr DWORD DS_CENTER = 0x00000800;

// One control of a dialog template; position and size in dialog units.
struct DialogItemTemplate {
    std::u16string_view class_name; // "Static", "Button", "SysListView32", ...
    std::u16string_view text;
    WORD id = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
};

// A dialog template: caption, styles and size in dialog units, and its controls.
struct DialogTemplate {
    WORD id = 0;
    std::u16string_view caption;
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::u16string_view font_face = u"Tahoma"; // the dialog font, when the style has DS_SETFONT
    WORD font_points = 8;
    std::span<const DialogItemTemplate> items = {};
};

// A soft-key menu: its top-level items become the menu bar's buttons, left to right. A top-level
// item with a pop-up opens that pop-up above the bar instead of sending its command; the pop-up's
// items send theirs. A pop-up item with MF_SEPARATOR is a dividing line and is never chosen, and one
// with MF_GRAYED is shown but not chosen.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_SEPARATOR = 0x0800;
struct PopupItemTemplate {
    UINT command = 0;
    std::u16string_view text;
    UINT flags = MF_STRING;
};
struct MenuItemTemplate {
    UINT command = 0;
    std::u16string_view text;
    std::span<const PopupItemTemplate> popup = {};
};
struct MenuTemplate {
    WORD id = 0;
    std::span<const MenuItemTemplate> items = {};
};

// An icon as the program's art describes it: a rounded tile in `face` colour with a short `glyph`
// in `ink`, drawn at whatever size is asked for (32 x 32 pixels per scale for a large icon).
struct IconTemplate {
    WORD id = 0;
    COLORREF face = 0;
    COLORREF ink = 0xFFFFFF;
    std::u16string_view glyph;
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs = {};
    std::span<const MenuTemplate> menus = {};
    std::span<const IconTemplate> icons = {};
};

// Registers the resources of the program or library image `imageName` (the name its image files
// give after "TRAVONA-IMAGE "). The table's spans must outlive the device (constant data does).
void RegisterImageResources(Device& device, const std::u16string& imageName, ResourceTable table);

// The templates of a module: a process instance (null for the calling process) or a library handle.
// Null when the module has no such resource.
const DialogTemplate* FindDialogTemplate(HINSTANCE module, WORD id);
const MenuTemplate* FindMenuTemplate(HINSTANCE module, WORD id);
const IconTemplate* FindIconTemplate(HINSTANCE module, WORD id);
// The icon template with the lowest id, as the shell takes a program's own icon: of a module, or of
// a registered program or library image by its name.
const IconTemplate* FirstIconTemplate(HINSTANCE module);
const IconTemplate* FirstIconTemplateOfImage(const std::u16string& imageName);

// Icons. Every call makes a new icon that the caller destroys with DestroyIcon.
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
// The sizes of large and small icons on this screen: 32 and 16 pixels, twice that on screens whose
// shorter side has 480 pixels or more.
int LargeIconSize();
int SmallIconSize();
HICON LoadIcon(HINSTANCE module, LPCWSTR name);
// IMAGE_ICON only; a size of 0 (or LR_DEFAULTSIZE) takes the large icon size. Null for other types.
HICON LoadImage(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// Draws an icon template at `size` pixels: what LoadIcon and the shell's icons are made of.
HICON CreateIconFromTemplate(const IconTemplate& art, int size);

} // namespace ce
