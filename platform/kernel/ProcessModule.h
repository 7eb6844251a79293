#pragma once
// The image path of another process through a process handle (from OpenProcess or CreateProcess), as
// the phone's GetModuleFileName takes a process handle in place of a module.

#include "platform/kernel/Types.h"

#include <memory>
#include <string>

namespace ce {

// Writes the full device path of the process's image file, cut to size - 1 characters and always
// terminated; the number of characters written. 0 for a handle that is not a process
// (ERROR_INVALID_HANDLE).
DWORD GetModuleFileName(HANDLE process, LPWSTR buffer, DWORD size);

// The device path that CreateProcess runs for `name`: a path as it is; a bare name (with ".exe"
// added when it has no extension) in "\Windows". Empty when no such file exists.
std::u16string ResolveProgramPath(const std::u16string& name);

class Process;
// The process behind a process handle of the calling device (or the pseudo handle of the calling
// process); null for any other handle.
std::shared_ptr<Process> ProcessOfHandle(HANDLE handle);

} // namespace ce
