/*
 * Copies process, thread, module and heap details into a kernel object and lets callers step
 * through the copies. CreateToolhelp32Snapshot fills one list per kind and returns a handle; each
 * First or Next call goes through NextEntry, which finds the object again and picks the list for
 * its entry type. The lists are not changed after the handle is made, only the position in each,
 * so the four walks advance independently. Positions belong to the snapshot, so users of one
 * handle share them.
 */
#include "platform/kernel/Toolhelp.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <vector>

namespace ce {

namespace {

// What a snapshot saw, and where each walk has got to.
class SnapshotObject final : public KernelObject {
public:
    // The index of the entry to hand out next is kept beside the entries. It starts at zero, so a
    // Next call without a First begins at the first entry.
    template <class Entry> struct Walk {
        std::vector<Entry> entries;
        std::size_t next = 0;
    };
    Walk<PROCESSENTRY32> processes;
    Walk<THREADENTRY32> threads;
    Walk<MODULEENTRY32> modules;
    Walk<HEAPLIST32> heaps;
};

// Cuts the name to fit and always ends it with a zero, so capacity must be at least 1. A field of
// 260 characters takes 259 from the name.
void CopyName(const std::u16string& from, WCHAR* to, std::size_t capacity) {
    const std::size_t n = std::min(from.size(), capacity - 1);
    std::copy_n(from.begin(), n, to);
    to[n] = 0;
}

// Heap and module ids are made from the process id, so they stay the same from one snapshot to the
// next, as a process's real ones would.
DWORD HeapIdOf(DWORD processId) { return processId << 4 | 1; }
// The low four bits tell the two kinds apart: process 5 has heap id 0x51 and module id 0x52.
DWORD ModuleIdOf(DWORD processId) { return processId << 4 | 2; }

void TakeProcessesAndThreads(Device& device, DWORD flags, SnapshotObject& snapshot) {
    // The list is fetched before the lock is taken below, so a process may end in between; the
    // check of its state under the lock leaves it out.
    const auto processes = device.Processes();
    std::unique_lock guard(device.lock());
    // Shows state() that the device lock is held, for the processes and their threads alike.
    const DeviceLockHeld held(device, guard);
    for (const auto& process : processes) {
        const auto& state = process->state(held);
        if (state.ended)
            continue;
        if (flags & TH32CS_SNAPPROCESS) {
            PROCESSENTRY32 entry;
            entry.cntUsage = 1;
            entry.th32ProcessID = process->id();
            entry.th32DefaultHeapID = HeapIdOf(process->id());
            entry.th32ModuleID = ModuleIdOf(process->id());
            entry.cntThreads = static_cast<DWORD>(state.live_threads);
            entry.pcPriClassBase = THREAD_PRIORITY_NORMAL;
            CopyName(process->exe_name(), entry.szExeFile, std::size(entry.szExeFile));
            snapshot.processes.entries.push_back(entry);
        }
        if (flags & TH32CS_SNAPTHREAD) {
            for (const auto& thread : state.threads) {
                // A thread can have ended while its process still lists it, so it is checked
                // separately.
                if (thread->state(held).ended)
                    continue;
                THREADENTRY32 entry;
                entry.cntUsage = 1;
                entry.th32ThreadID = thread->id();
                entry.th32OwnerProcessID = process->id();
                entry.th32CurrentProcessID = process->id();
                entry.tpBasePri = thread->state(held).priority;
                snapshot.threads.entries.push_back(entry);
            }
        }
    }
}

void TakeModulesAndHeaps(Device& device, DWORD flags, DWORD processId, SnapshotObject& snapshot) {
    // This flag overrides processId, for heaps as well as modules.
    const bool every = (flags & TH32CS_GETALLMODS) != 0;
    const DWORD wanted = processId ? processId : CurrentProcess().id();
    for (const auto& process : device.Processes()) {
        if (!every && process->id() != wanted)
            continue;
        if (flags & TH32CS_SNAPMODULE) {
            MODULEENTRY32 entry;
            entry.th32ModuleID = ModuleIdOf(process->id());
            entry.th32ProcessID = process->id();
            entry.GlblcntUsage = 1;
            entry.ProccntUsage = 1;
            entry.hModule = process->instance();
            CopyName(process->exe_name(), entry.szModule, std::size(entry.szModule));
            CopyName(process->exe_path(), entry.szExePath, std::size(entry.szExePath));
            snapshot.modules.entries.push_back(entry);
        }
        // TH32CS_SNAPNOHEAPS wins when both heap flags are given.
        if ((flags & TH32CS_SNAPHEAPLIST) && !(flags & TH32CS_SNAPNOHEAPS)) {
            HEAPLIST32 entry;
            entry.th32ProcessID = process->id();
            entry.th32HeapID = HeapIdOf(process->id());
            entry.dwFlags = HF32_DEFAULT;
            snapshot.heaps.entries.push_back(entry);
        }
    }
}

// Shared by all First and Next calls. The device lock is held from the lookup to the copy, so two
// threads walking one handle cannot take the same entry through a race on the position.
template <class Entry, class Pick>
BOOL NextEntry(HANDLE handle, Entry* entry, bool first, Pick pick) {
    Device& device = CurrentDevice();
    std::lock_guard guard(device.lock());
    // A handle to another kind of kernel object gives null here and is refused like an unknown
    // one.
    auto snapshot = std::dynamic_pointer_cast<SnapshotObject>(device.Object(handle));
    // The caller must set dwSize before the call, as the entry types' initialisers do; a smaller
    // size means a structure too short for the copy below.
    if (!snapshot || !entry || entry->dwSize < sizeof(Entry)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& walk = pick(*snapshot);
    if (first)
        walk.next = 0;
    // A kind that was not asked for has an empty list and ends at once. At the end the position
    // stays put, so further Next calls keep failing until a First call rewinds it.
    if (walk.next >= walk.entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *entry = walk.entries[walk.next++];
    return TRUE;
}

// These return references because NextEntry must move the position inside the snapshot, not in a
// copy.
auto& ProcessWalk(SnapshotObject& s) { return s.processes; }
auto& ThreadWalk(SnapshotObject& s) { return s.threads; }
auto& ModuleWalk(SnapshotObject& s) { return s.modules; }
auto& HeapWalk(SnapshotObject& s) { return s.heaps; }

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
    Device& device = CurrentDevice();
    auto snapshot = std::make_shared<SnapshotObject>();
    TakeProcessesAndThreads(device, flags, *snapshot);
    TakeModulesAndHeaps(device, flags, processId, *snapshot);
    return device.AddHandle(snapshot);
}

BOOL Process32First(HANDLE s, PROCESSENTRY32* e) { return NextEntry(s, e, true, ProcessWalk); }
BOOL Process32Next(HANDLE s, PROCESSENTRY32* e) { return NextEntry(s, e, false, ProcessWalk); }
BOOL Thread32First(HANDLE s, THREADENTRY32* e) { return NextEntry(s, e, true, ThreadWalk); }
BOOL Thread32Next(HANDLE s, THREADENTRY32* e) { return NextEntry(s, e, false, ThreadWalk); }
BOOL Module32First(HANDLE s, MODULEENTRY32* e) { return NextEntry(s, e, true, ModuleWalk); }
BOOL Module32Next(HANDLE s, MODULEENTRY32* e) { return NextEntry(s, e, false, ModuleWalk); }
BOOL Heap32ListFirst(HANDLE s, HEAPLIST32* e) { return NextEntry(s, e, true, HeapWalk); }
BOOL Heap32ListNext(HANDLE s, HEAPLIST32* e) { return NextEntry(s, e, false, HeapWalk); }
BOOL CloseToolhelp32Snapshot(HANDLE snapshot) { return CloseHandle(snapshot); }

} // namespace ce
