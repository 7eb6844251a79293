/*
 * Carries out the programs' process, thread, wait, event, mutex and time calls on the device of
 * the calling thread. A handle is looked up in the device's table and cast to the kind of object
 * the call needs, so a handle of another kind fails like an unknown one. Thread and process state
 * is reached through a DeviceLockHeld, which is built from a held device lock. Waits sleep in
 * Device::Block, and calls that signal an event, release a mutex or ask a thread to end then
 * notify or wake the sleepers. AddHandle is called with the device lock released throughout.
 */
#include "platform/kernel/Kernel.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/ProcessModule.h"

#include <algorithm>
#include <utility>
#include <cstring>

namespace ce {

namespace {

// Puts a process behind a handle. The object shares ownership, so the exit code can still be read
// after the process has ended, for as long as a handle is open. Several handle objects may name
// the same process.
class ProcessHandleObject final : public KernelObject {
public:
    explicit ProcessHandleObject(std::shared_ptr<Process> process) : m_process(std::move(process)) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(const Thread&, const DeviceLockHeld& held) const override { return m_process->state(held).ended; }
    const std::shared_ptr<Process>& process() const { return m_process; }

private:
    std::shared_ptr<Process> m_process;
};

// The same for a thread: it counts as signaled once the thread has ended, which is how a program
// waits for a thread to finish.
class ThreadHandleObject final : public KernelObject {
public:
    explicit ThreadHandleObject(std::shared_ptr<Thread> thread) : m_thread(std::move(thread)) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(const Thread&, const DeviceLockHeld& held) const override { return m_thread->state(held).ended; }
    const std::shared_ptr<Thread>& thread() const { return m_thread; }

private:
    std::shared_ptr<Thread> m_thread;
};

// Pseudo handles that stand for the caller's own process and thread.
constexpr HANDLE kCurrentProcess{0xFFFFFFFFu - 1};
// These two values are not entries of the handle table, so calls that accept them must compare
// against them before they ask the device for an object.
constexpr HANDLE kCurrentThread{0xFFFFFFFFu - 2};

// Turns a relative wait into a point on the device's tick clock: at tick 5000, a wait of 250 ends
// at 5250. No value means no deadline, so INFINITE must be caught before the addition.
std::optional<std::uint64_t> DeadlineAfter(DWORD milliseconds) {
    if (milliseconds == INFINITE)
        return std::nullopt;
    return CurrentDevice().clock().Ticks() + milliseconds;
}

} // namespace

// The last error belongs to the device thread. A host thread outside the device reads 0, and what
// it sets is dropped, as CurrentThread has no meaning there.
DWORD GetLastError() { return OnDeviceThread() ? CurrentThread().last_error() : 0; }

void SetLastError(DWORD error) {
    if (OnDeviceThread())
        CurrentThread().last_error() = error;
}

BOOL CreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*,
                   PROCESS_INFORMATION* info) {
    if (!applicationName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Device& device = CurrentDevice();
    // This preset code is what the caller sees when the path cannot be resolved, because
    // StartProcess is then not called to fill in its own reason.
    DWORD error = ERROR_FILE_NOT_FOUND;
    const std::u16string path = ResolveProgramPath(applicationName);
    auto process = path.empty() ? nullptr : device.StartProcess(path, commandLine ? commandLine : u"", &error);
    if (!process) {
        SetLastError(error);
        return FALSE;
    }
    if (info) {
        info->dwProcessId = process->id();
        info->hProcess = device.AddHandle(std::make_shared<ProcessHandleObject>(process));
        std::shared_ptr<Thread> main;
        {
            // The lock covers only the look at the thread list and is released before AddHandle
            // below. The shared pointer keeps the main thread's object alive in between. If the
            // list is already empty, hThread and dwThreadId stay as the caller left them.
            std::unique_lock guard(device.lock());
            const auto& threads = process->state(DeviceLockHeld(device, guard)).threads;
            if (!threads.empty())
                main = threads.front();
        }
        if (main) {
            info->dwThreadId = main->id();
            info->hThread = device.AddHandle(std::make_shared<ThreadHandleObject>(main));
        }
    }
    return TRUE;
}

// Reports STILL_ACTIVE until the process has ended. The pseudo handle needs no lookup, since a
// caller that can ask is still running. An unknown handle gives FALSE and leaves the last error
// and the output alone.
BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode) {
    Device& device = CurrentDevice();
    std::unique_lock guard(device.lock());
    const DeviceLockHeld held(device, guard);
    if (handle == kCurrentProcess) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto object = std::dynamic_pointer_cast<ProcessHandleObject>(device.Object(handle));
    if (!object)
        return FALSE;
    const auto& process = object->process()->state(held);
    *exitCode = process.ended ? process.exit_code : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
    Device& device = CurrentDevice();
    std::shared_ptr<Process> process;
    {
        // Only the lookup runs under this lock. The process is ended after the block with the lock
        // released, and the shared pointer keeps it valid even if another thread closes the handle
        // meanwhile.
        std::lock_guard guard(device.lock());
        if (handle == kCurrentProcess) {
            process = device.FindProcess(CurrentProcess().id());
        } else if (auto object = std::dynamic_pointer_cast<ProcessHandleObject>(device.Object(handle))) {
            process = object->process();
        }
    }
    if (!process)
        return FALSE;
    device.TerminateProcess(*process, exitCode);
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
    Device& device = CurrentDevice();
    auto process = device.FindProcess(processId);
    if (!process) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE{};
    }
    // Each call adds a handle of its own, so opening a process twice gives two handles that must
    // both be closed. The access and inherit arguments have no effect.
    return device.AddHandle(std::make_shared<ProcessHandleObject>(process));
}

DWORD GetCurrentProcessId() { return CurrentProcess().id(); }
DWORD GetCurrentThreadId() { return CurrentThread().id(); }
HANDLE GetCurrentProcess() { return kCurrentProcess; }
HANDLE GetCurrentThread() { return kCurrentThread; }

void SetProcessObject(std::any object) { CurrentProcess().program_object() = std::move(object); }
std::any& GetProcessObject() { return CurrentProcess().program_object(); }

DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    std::u16string path;
    // A module handle other than the caller's own is taken as a process id, so a program can ask
    // for the image path of another running process.
    if (!module || module == CurrentProcess().instance()) {
        path = CurrentProcess().exe_path();
    } else if (auto process = CurrentDevice().FindProcess(module.value)) {
        path = process->exe_path();
    } else {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // One place is kept for the terminator, and size is at least 1 here, so the subtraction cannot
    // wrap. With a 12-character path and size 8, seven characters are copied, buffer[7] is the
    // terminator, 7 is returned and the last error reports the short buffer. A path exactly as
    // long as size is cut too.
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
    std::copy_n(path.begin(), n, buffer);
    buffer[n] = 0;
    if (path.size() >= size)
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return n;
}

std::shared_ptr<Process> ProcessOfHandle(HANDLE handle) {
    Device& device = CurrentDevice();
    if (handle == kCurrentProcess)
        return device.FindProcess(CurrentProcess().id());
    std::lock_guard guard(device.lock());
    auto object = std::dynamic_pointer_cast<ProcessHandleObject>(device.Object(handle));
    return object ? object->process() : nullptr;
}

// Only a null name finds a module, the caller's own; a named module gives an empty handle.
HMODULE GetModuleHandle(LPCWSTR name) { return name ? HMODULE{} : CurrentProcess().instance(); }

HANDLE CreateThread(void*, DWORD, LPTHREAD_START_ROUTINE start, void* parameter, DWORD, DWORD* threadId) {
    Device& device = CurrentDevice();
    // The closure owns the start routine, but parameter is a bare pointer: what it points to must
    // live until the new thread is done with it. Attributes, stack size and creation flags are
    // ignored.
    auto thread = device.StartThread(CurrentProcess(), [start = std::move(start), parameter] { return start(parameter); });
    if (threadId)
        *threadId = thread->id();
    return device.AddHandle(std::make_shared<ThreadHandleObject>(thread));
}

BOOL TerminateThread(HANDLE handle, DWORD exitCode) {
    Device& device = CurrentDevice();
    std::unique_lock guard(device.lock());
    auto object = std::dynamic_pointer_cast<ThreadHandleObject>(device.Object(handle));
    if (!object)
        return FALSE;
    Thread& thread = *object->thread();
    if (auto& state = thread.state(DeviceLockHeld(device, guard)); !state.ended) {
        // The thread ends at its next device call that waits; the platform cannot stop a host thread
        // in the middle of its own work.
        state.terminate_requested = true;
        // The code is stored now, yet GetExitCodeThread keeps answering STILL_ACTIVE until the
        // thread has really ended. The wake is needed because the thread may be asleep in a wait
        // and would otherwise not notice the request.
        state.exit_code = exitCode;
        device.Wake(thread);
    }
    return TRUE;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    Device& device = CurrentDevice();
    std::unique_lock guard(device.lock());
    auto object = std::dynamic_pointer_cast<ThreadHandleObject>(device.Object(handle));
    if (!object)
        return FALSE;
    const auto& thread = object->thread()->state(DeviceLockHeld(device, guard));
    *exitCode = thread.ended ? thread.exit_code : STILL_ACTIVE;
    return TRUE;
}

namespace {
// Lock held.
Thread* ThreadOfHandle(Device& device, HANDLE handle) {
    // The result is a bare pointer. For another thread it is kept alive by the handle's object, so
    // it must not be used after the lock is released, when the handle could be closed.
    if (handle == kCurrentThread)
        return &CurrentThread();
    auto object = std::dynamic_pointer_cast<ThreadHandleObject>(device.Object(handle));
    return object ? object->thread().get() : nullptr;
}
} // namespace

BOOL SetThreadPriority(HANDLE handle, int priority) {
    Device& device = CurrentDevice();
    std::unique_lock guard(device.lock());
    Thread* thread = ThreadOfHandle(device, handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A lower number is more urgent, so the time-critical level is the lower bound and idle the
    // upper one: -1 and 8 are both refused.
    if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    thread->state(DeviceLockHeld(device, guard)).priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    Device& device = CurrentDevice();
    std::unique_lock guard(device.lock());
    Thread* thread = ThreadOfHandle(device, handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return thread->state(DeviceLockHeld(device, guard)).priority;
}

// Takes one signaled object for a thread whose wait succeeded. This must happen under the same
// hold of the lock as the check, or another thread could take the object in between. A mutex is
// also listed with its new owner, as CreateMutex does for an initial owner.
void TakeForWaiter(Thread& waiter, const std::shared_ptr<KernelObject>& object, const DeviceLockHeld& held) {
    object->Acquire(waiter);
    if (std::dynamic_pointer_cast<Mutex>(object))
        waiter.state(held).owned_mutexes.push_back(object);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Device& device = CurrentDevice();
    Thread& self = CurrentThread();
    std::unique_lock guard(device.lock());
    const DeviceLockHeld held(device, guard);
    std::vector<std::shared_ptr<KernelObject>> objects;
    // Handles become shared pointers up front, so an object outlives the closing of its handle
    // during the wait. One bad handle fails the whole call before anything has been taken.
    for (DWORD i = 0; i < count; ++i) {
        auto object = device.Object(handles[i]);
        if (!object || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    DWORD signaled = WAIT_TIMEOUT;
    // The test only looks and takes nothing. A wait for all therefore holds none of its objects
    // while some are still unsignaled. A wait for any picks the lowest index: if objects 1 and 2
    // are both signaled, the result is WAIT_OBJECT_0 + 1.
    auto ready = [&] {
        if (waitAll) {
            for (const auto& object : objects)
                if (!object->IsSignaled(self, held))
                    return false;
            signaled = WAIT_OBJECT_0;
            return true;
        }
        for (DWORD i = 0; i < objects.size(); ++i)
            if (objects[i]->IsSignaled(self, held)) {
                signaled = WAIT_OBJECT_0 + i;
                return true;
            }
        return false;
    };
    if (!device.Block(guard, self, ready, DeadlineAfter(milliseconds)))
        return WAIT_TIMEOUT;
    // The objects are acquired only now, with the lock still held since the test succeeded. A wait
    // for any takes just the one it reports, and the others keep their signal.
    if (waitAll)
        for (const auto& object : objects)
            TakeForWaiter(self, object, held);
    else
        TakeForWaiter(self, objects[signaled - WAIT_OBJECT_0], held);
    return signaled;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

void Sleep(DWORD milliseconds) {
    Device& device = CurrentDevice();
    std::unique_lock guard(device.lock());
    // The condition never holds, so the sleep runs to its deadline, and INFINITE sets none. Going
    // through Block makes a sleep a device wait, where a request to terminate the thread can reach
    // it.
    device.Block(guard, CurrentThread(), [] { return false; }, DeadlineAfter(milliseconds));
}

// The name is ignored, so two calls with the same name make two separate events.
HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCWSTR) {
    return CurrentDevice().AddHandle(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

namespace {
BOOL ChangeEvent(HANDLE handle, bool on, bool pulse) {
    Device& device = CurrentDevice();
    std::lock_guard guard(device.lock());
    auto event = std::dynamic_pointer_cast<Event>(device.Object(handle));
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    event->set_signaled(on);
    // Only setting an event can satisfy a wait, so a plain reset wakes nobody.
    if (on)
        device.NotifyWaitablesChanged();
    if (pulse)
        event->set_signaled(false);
    return TRUE;
}
} // namespace

BOOL SetEvent(HANDLE event) { return ChangeEvent(event, true, false); }
BOOL ResetEvent(HANDLE event) { return ChangeEvent(event, false, false); }
BOOL PulseEvent(HANDLE event) { return ChangeEvent(event, true, true); }

HANDLE CreateMutex(void*, BOOL initialOwner, LPCWSTR name) {
    Device& device = CurrentDevice();
    std::shared_ptr<Mutex> mutex;
    {
        std::lock_guard guard(device.lock());
        if (name && *name)
            mutex = device.FindNamedMutex(name);
    }
    // An existing named mutex gets one more handle and initialOwner is ignored; the caller must
    // wait to own it. The last error is set after AddHandle, and cleared on the path below,
    // because it is the only way to tell the two cases apart.
    if (mutex) {
        HANDLE handle = device.AddHandle(mutex);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    mutex = std::make_shared<Mutex>(name ? std::u16string(name) : std::u16string());
    if (initialOwner) {
        std::unique_lock guard(device.lock());
        // Ownership is taken before the handle is made, so no other thread can wait on this handle
        // and get the mutex first.
        mutex->Acquire(CurrentThread());
        CurrentThread().state(DeviceLockHeld(device, guard)).owned_mutexes.push_back(mutex);
    }
    HANDLE handle = device.AddHandle(mutex);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
    Device& device = CurrentDevice();
    std::lock_guard guard(device.lock());
    auto mutex = std::dynamic_pointer_cast<Mutex>(device.Object(handle));
    // Release is given the calling thread and may refuse it; then nothing has changed and no
    // waiter is woken.
    if (!mutex || !mutex->Release(CurrentThread()))
        return FALSE;
    device.NotifyWaitablesChanged();
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    // The pseudo handles own nothing, so closing them succeeds without touching the table.
    if (handle == kCurrentProcess || handle == kCurrentThread)
        return TRUE;
    if (!CurrentDevice().CloseHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// The 64-bit tick count is cut to 32 bits and wraps after about 49.7 days. Unsigned subtraction
// still gives the right interval across the wrap: from 4294967290 to 5 is 11 ms.
DWORD GetTickCount() { return static_cast<DWORD>(CurrentDevice().clock().Ticks()); }

void GetLocalTime(SYSTEMTIME* time) {
    Device& device = CurrentDevice();
    std::lock_guard guard(device.lock());
    *time = MsToSystemTime(device.clock().LocalMs());
}

void GetSystemTime(SYSTEMTIME* time) { GetLocalTime(time); }

BOOL SetLocalTime(const SYSTEMTIME* time) {
    if (!time || !IsValidSystemTime(*time)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CurrentDevice().SetLocalTime(*time);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
    if (!time || !fileTime || !IsValidSystemTime(*time))
        return FALSE;
    // A FILETIME counts units of 100 nanoseconds, 10,000 to the millisecond, split into two 32-bit
    // halves. A count of 1,000,000 ms gives 10,000,000,000, stored as high 2 and low 1410065408.
    const std::uint64_t value = static_cast<std::uint64_t>(SystemTimeToMs(*time)) * 10'000;
    fileTime->dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFF);
    fileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time) {
    if (!time || !fileTime)
        return FALSE;
    const std::uint64_t value = (static_cast<std::uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // Values with the top bit set are refused. Below that, the division drops what is less than a
    // millisecond, so 19,999 units become 1 ms and a round trip can lose that part.
    if (value >= 0x8000000000000000ULL)
        return FALSE;
    *time = MsToSystemTime(static_cast<std::int64_t>(value / 10'000));
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    // The halves are joined so that the high one decides first: high 1, low 0 is later than high
    // 0, low 0xFFFFFFFF.
    const std::uint64_t x = (static_cast<std::uint64_t>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    const std::uint64_t y = (static_cast<std::uint64_t>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    return x < y ? -1 : (x > y ? 1 : 0);
}


} // namespace ce
