#pragma once
// Toolhelp snapshots: a copy of the device's processes, their threads, their modules and their heaps
// as they were when the snapshot was taken, walked with the First / Next calls of each kind.
// A snapshot is a kernel handle; CloseToolhelp32Snapshot (or CloseHandle) frees it.

#include "platform/kernel/Types.h"

namespace ce {

inline constexpr DWORD TH32CS_SNAPHEAPLIST = 0x00000001;
inline constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;
inline constexpr DWORD TH32CS_SNAPTHREAD = 0x00000004;
inline constexpr DWORD TH32CS_SNAPMODULE = 0x00000008;
inline constexpr DWORD TH32CS_SNAPALL = TH32CS_SNAPHEAPLIST | TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE;
inline constexpr DWORD TH32CS_SNAPNOHEAPS = 0x40000000;
inline constexpr DWORD TH32CS_GETALLMODS = 0x80000000;

struct PROCESSENTRY32 {
    DWORD dwSize = sizeof(PROCESSENTRY32);
    DWORD cntUsage = 0;
    DWORD th32ProcessID = 0;
    DWORD th32DefaultHeapID = 0;
    DWORD th32ModuleID = 0;
    DWORD cntThreads = 0;
    DWORD th32ParentProcessID = 0;
    LONG pcPriClassBase = 0;
    DWORD dwFlags = 0;
    WCHAR szExeFile[260] = {}; // the image file's name, without its folder
    DWORD th32MemoryBase = 0;
    DWORD th32AccessKey = 0;
};

struct THREADENTRY32 {
    DWORD dwSize = sizeof(THREADENTRY32);
    DWORD cntUsage = 0;
    DWORD th32ThreadID = 0;
    DWORD th32OwnerProcessID = 0;
    LONG tpBasePri = 0;   // the thread's priority (THREAD_PRIORITY_*)
    LONG tpDeltaPri = 0;
    DWORD dwFlags = 0;
    DWORD th32AccessKey = 0;
    DWORD th32CurrentProcessID = 0;
};

// One module per process: its program image.
struct MODULEENTRY32 {
    DWORD dwSize = sizeof(MODULEENTRY32);
    DWORD th32ModuleID = 0;
    DWORD th32ProcessID = 0;
    DWORD GlblcntUsage = 0;
    DWORD ProccntUsage = 0;
    BYTE* modBaseAddr = nullptr;
    DWORD modBaseSize = 0;
    HMODULE hModule;
    WCHAR szModule[256] = {}; // file name
    WCHAR szExePath[260] = {}; // full device path
    DWORD dwFlags = 0;
};

// One heap per process: its default heap.
inline constexpr DWORD HF32_DEFAULT = 1;
struct HEAPLIST32 {
    DWORD dwSize = sizeof(HEAPLIST32);
    DWORD th32ProcessID = 0;
    DWORD th32HeapID = 0;
    DWORD dwFlags = 0;
};

// `processId` limits modules and heaps to that process (0: the caller's); processes and threads are
// always the whole device's. TH32CS_SNAPNOHEAPS leaves the heaps out.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Thread32First(HANDLE snapshot, THREADENTRY32* entry);
BOOL Thread32Next(HANDLE snapshot, THREADENTRY32* entry);
BOOL Module32First(HANDLE snapshot, MODULEENTRY32* entry);
BOOL Module32Next(HANDLE snapshot, MODULEENTRY32* entry);
BOOL Heap32ListFirst(HANDLE snapshot, HEAPLIST32* entry);
BOOL Heap32ListNext(HANDLE snapshot, HEAPLIST32* entry);
BOOL CloseToolhelp32Snapshot(HANDLE snapshot);

} // namespace ce
