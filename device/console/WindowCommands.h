#pragma once
// Console commands for test windows and window messages:
//   window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]
//       starts a test window (device/stock/TestWindowProgram.h) in a process of its own, its
//       executable "\Test Windows\NAME" (default window.exe), and prints the window's handle
//   send WINDOW MSG WPARAM LPARAM   sends the message and prints the result (signed decimal)
//   post WINDOW MSG WPARAM LPARAM   posts it
// WINDOW as device/console/WindowSelector.h reads it; numbers decimal or 0x hexadecimal, and WPARAM
// and LPARAM may be negative.

#include "device/console/Console.h"

namespace travona {

ConsoleResult WindowCommand(Console& console, const Console::Args& args);
ConsoleResult SendCommand(Console& console, const Console::Args& args);
ConsoleResult PostCommand(Console& console, const Console::Args& args);

// Registers `window`, `send` and `post`.
void RegisterWindowCommands(Console& console);

} // namespace travona
