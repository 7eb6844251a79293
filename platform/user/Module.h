#pragma once
// Libraries looked up at run time. The device knows one: "coredll.dll", with the entry points that
// programs look for by name.

#include "platform/kernel/Types.h"

namespace ce {

using FARPROC = void (*)();

HMODULE LoadLibrary(LPCWSTR name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCWSTR name);

// coredll's "UnregisterFunc1": frees a key from whatever hot key holds it with these modifiers, so
// that another window can register it.
BOOL UnregisterFunc1(UINT modifiers, UINT virtualKey);
using UnregisterFunc1Proc = BOOL (*)(UINT, UINT);

} // namespace ce
