#pragma once
// The shell's holds on the phone's hardware buttons. For the device's shell only.

#include "platform/kernel/Types.h"

namespace ce {

// How a hold of the shell's stands to the programs' hot keys on the same key.
enum class ShellHold {
    // Below every program's hot key from the start: a program takes the key without freeing it
    // first (the application buttons).
    BelowPrograms,
    // Refuses another window's hot key on the key, as any hot key does, until a program frees the
    // key with UnregisterFunc1; from then on it lies below the programs' hot keys, so the shell has
    // the key again once the program that took it lets it go.
    UntilFreed,
};

BOOL RegisterShellHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey,
                         ShellHold hold = ShellHold::BelowPrograms);

} // namespace ce
