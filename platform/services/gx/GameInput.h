#pragma once
// The game API's input mode: while a program has it open, every hardware button goes to the
// foreground window of that program, past the shell's own key handling.

#include "platform/kernel/Types.h"

namespace ce {

int GXOpenInput();
int GXCloseInput();

// The process that holds the input mode, or 0.
DWORD GameInputOwner();

} // namespace ce
