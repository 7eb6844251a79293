#pragma once
// The file calls of the phone's kernel, on the calling thread's device. Paths are device paths
// (see FileSystem.h). Failures return the documented failure value and set GetLastError.

#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Types.h"

namespace ce {

inline constexpr int MAX_PATH = 260;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;

// CreateFile dispositions.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// SetFilePointer origins.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD dwOID = 0;
    WCHAR cFileName[MAX_PATH] = {};
};

DWORD GetFileAttributes(LPCWSTR path); // INVALID_FILE_ATTRIBUTES when missing
BOOL CreateDirectory(LPCWSTR path, void* securityAttributes);
BOOL RemoveDirectory(LPCWSTR path); // the folder must be empty
BOOL DeleteFile(LPCWSTR path);
BOOL MoveFile(LPCWSTR existing, LPCWSTR target); // fails when the target exists
BOOL MoveFileEx(LPCWSTR existing, LPCWSTR target, DWORD flags);
BOOL CopyFile(LPCWSTR existing, LPCWSTR target, BOOL failIfExists);

// A find handle is a kernel handle; FindClose (or CloseHandle) ends it. "." and ".." are not listed.
HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* data); // INVALID_HANDLE_VALUE when none
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);        // FALSE, ERROR_NO_MORE_FILES at the end
BOOL FindClose(HANDLE find);

// File handles are kernel handles, closed with CloseHandle. The sharing mode is accepted and not
// enforced: the device's programs never rely on being refused.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD shareMode, void* securityAttributes, DWORD disposition,
                  DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD origin);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

} // namespace ce
