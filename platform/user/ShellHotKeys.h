#pragma once
// The shell's hold on the phone's application buttons. The shell holds each button below the
// programs' hot keys: a program that registers a hot key on a button takes it without freeing it
// first, and the shell has it again once that registration ends. For the device's shell only.

#include "platform/kernel/Types.h"

namespace ce {

BOOL RegisterShellHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey);

} // namespace ce
