#pragma once
// The shell's one-call registry helpers: each opens the key, reads or writes one value and closes the
// key again. Reads never create keys; writes create missing ones. Failures are HRESULTs that carry the
// registry's error code (ERROR_FILE_NOT_FOUND for a missing key or value).

#include "platform/kernel/Types.h"
#include "platform/services/com/Com.h"

namespace ce {

// Fails with ERROR_INVALID_DATA when the value is not a REG_DWORD.
HRESULT RegistryGetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD* data);
HRESULT RegistrySetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD data);
// Reads a REG_SZ into `buffer` of `capacity` characters, always terminated; a value that does not fit
// with its terminator fails with ERROR_MORE_DATA and leaves the buffer empty. A stored string without
// a terminator is read as if it had one.
HRESULT RegistryGetString(HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPWSTR buffer, UINT capacity);
// Writes the text and its terminator as a REG_SZ.
HRESULT RegistrySetString(HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text);

} // namespace ce
