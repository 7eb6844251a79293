#pragma once
// The icons of grid items: the contact store's three icons by name, the shell's icon of any path,
// and a Control Panel applet's own icon.

#include "tasks/skin/IconImage.h"

#include "platform/kernel/Types.h"

#include <string>
#include <string_view>

namespace taskwarden {

enum class ShellIcon { Large, Small };

// "Contact", "Tasks" and "Calendar" (exactly) are the contact store's icons; any other name is a path
// whose shell icon is taken. Null when there is none. The caller destroys the icon.
ce::HICON ResolveItemIcon(const std::u16string& name, ShellIcon size);
// The applet's icon made at `size` pixels before its library is freed; empty for a target that names
// no applet or a library that will not start.
IconImage AppletIcon(std::u16string_view appletTarget, ce::HWND window, int size, ce::HDC screen);

} // namespace taskwarden
