#pragma once
// Processes, threads, waits, events, mutexes, time and process snapshots: the kernel's calls as the
// programs make them, each on the calling thread's device.

#include "platform/kernel/Toolhelp.h"
#include "platform/kernel/Types.h"

#include <any>
#include <functional>

namespace ce {

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

DWORD GetLastError();
void SetLastError(DWORD error);

// Processes.
struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};
// applicationName is the device path of the image file; commandLine the arguments only, as the
// phone passes them (a null or empty one gives an empty command line).
BOOL CreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, void* processAttributes, void* threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, void* environment, LPCWSTR currentDirectory,
                   void* startupInfo, PROCESS_INFORMATION* info);
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();
HANDLE GetCurrentProcess(); // a pseudo handle
// Full device path of the process's image file; a null module is the calling process.
DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size);
HMODULE GetModuleHandle(LPCWSTR name);
// What a program keeps for the whole of its process (its application or run object), as the phone
// keeps a process's own data. Only the process's own threads touch it; the process destroys it on
// its last thread when it ends, while its device is still current. Setting it again replaces it.
void SetProcessObject(std::any object);
std::any& GetProcessObject();

// Threads.
using LPTHREAD_START_ROUTINE = std::function<DWORD(void*)>;
HANDLE CreateThread(void* attributes, DWORD stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD creationFlags, DWORD* threadId);
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
HANDLE GetCurrentThread();
// Thread priorities as the phone numbers them: 0 is the most urgent, 7 the idle level. The device
// records a thread's priority (toolhelp shows it) but schedules every thread as the host does.
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 0;
inline constexpr int THREAD_PRIORITY_HIGHEST = 1;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 2;
inline constexpr int THREAD_PRIORITY_NORMAL = 3;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = 4;
inline constexpr int THREAD_PRIORITY_LOWEST = 5;
inline constexpr int THREAD_PRIORITY_ABOVE_IDLE = 6;
inline constexpr int THREAD_PRIORITY_IDLE = 7;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;
// FALSE for a bad handle or a priority outside 0..7. GetThreadPriority answers
// THREAD_PRIORITY_ERROR_RETURN for a bad handle. The pseudo handle GetCurrentThread() works for both.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

// Waits and synchronisation.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
void Sleep(DWORD milliseconds);
HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);
HANDLE CreateMutex(void* attributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);
BOOL CloseHandle(HANDLE handle);

// Time.
DWORD GetTickCount();
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time); // the device keeps local time only; both read the same clock
BOOL SetLocalTime(const SYSTEMTIME* time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

} // namespace ce
