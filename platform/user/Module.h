#pragma once
// Libraries looked up at run time. The device knows one: "coredll.dll", with the entry points that
// programs look for by name.

#include "platform/kernel/Types.h"

namespace ce {

using FARPROC = void (*)();

HMODULE LoadLibrary(LPCWSTR name);
// LOAD_LIBRARY_AS_DATAFILE maps a library only for its resources; the device's libraries run no code
// when loaded, so it loads as LoadLibrary does. The file handle must be null.
inline constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
HMODULE LoadLibraryEx(LPCWSTR name, HANDLE file, DWORD flags);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCWSTR name);

// coredll's "UnregisterFunc1": frees a key from whatever hot key holds it with these modifiers, so
// that another window can register it.
BOOL UnregisterFunc1(UINT modifiers, UINT virtualKey);
using UnregisterFunc1Proc = BOOL (*)(UINT, UINT);

} // namespace ce
