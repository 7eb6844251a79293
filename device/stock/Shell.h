#pragma once
// The phone's shell, "\Windows\shell32.exe": the desktop with its plain Today screen, the taskbar
// along the top, and inside the desktop the stand-in for the suite's Today item, which records every
// message the suite sends it.

#include "platform/kernel/Types.h"

#include <string>

namespace travona::stock {

inline constexpr const char16_t* kTaskbarClass = u"HHTaskBar";
inline constexpr int kTaskbarRows = 26; // on a screen of the first scale; twice that on the second

int ShellMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

// The taskbar's height on a screen of this size.
int TaskbarHeight(int screenWidth, int screenHeight);

} // namespace travona::stock
