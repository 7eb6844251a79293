#pragma once
// One emulated phone. Everything the platform keeps lives in this object: the clock, the processes and
// threads, the kernel handles, and the services (registry, windows, drawing, phone...) that subsystems
// attach to it. A host process may run several devices; nothing of a device outlives it.

#include "platform/kernel/Clock.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Process.h"
#include "platform/kernel/Thread.h"
#include "platform/kernel/Types.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ce {

class FileSystem;

// What a program image's entry receives, as WinMain does.
using ProgramEntry = std::function<int(HINSTANCE instance, const std::u16string& commandLine, int showCommand)>;

struct DeviceSettings {
    int screen_width = 240;
    int screen_height = 320;
    UINT code_page = 1252;
};

// A service is a subsystem's per-device state. It is made on first use and destroyed, in reverse
// order of making, after every device thread has ended.
class DeviceService {
public:
    virtual ~DeviceService() = default;
    // Called once every process has been ended, before any service is destroyed.
    virtual void Shutdown() {}
};

class Device {
public:
    struct Options {
        std::filesystem::path root;       // the device root folder on the host
        ClockMode clock = ClockMode::Real;
        std::optional<SYSTEMTIME> local_time; // starting local time of a manual clock
    };

    explicit Device(Options options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path files_root() const { return m_root / "fs"; }
    DeviceSettings& settings() { return m_settings; }
    const DeviceSettings& settings() const { return m_settings; }
    void SaveSettings() const;

    Clock& clock() { return m_clock; }
    FileSystem& files() { return *m_files; }

    // The kernel lock. Kernel objects, queues, windows and timers are guarded by it.
    std::mutex& lock() const { return m_lock; }

    template <class T> T& service() {
        std::lock_guard guard(m_serviceLock);
        auto it = m_serviceIndex.find(std::type_index(typeid(T)));
        if (it != m_serviceIndex.end())
            return static_cast<T&>(*m_services[it->second]);
        m_services.push_back(std::make_unique<T>(*this));
        m_serviceIndex.emplace(std::type_index(typeid(T)), m_services.size() - 1);
        return static_cast<T&>(*m_services.back());
    }

    // Program images that image files in the device file system can name.
    void RegisterImage(const std::u16string& name, ProgramEntry entry);
    const ProgramEntry* FindImage(const std::u16string& name) const;

    // Processes. Start reads the image file at the device path and runs the image it names.
    // Returns null and sets *error (a Win32 error code) when it cannot.
    std::shared_ptr<Process> StartProcess(const std::u16string& exePath, const std::u16string& commandLine,
                                          DWORD* error = nullptr);
    std::shared_ptr<Thread> StartThread(Process& process, std::function<DWORD()> body);
    std::vector<std::shared_ptr<Process>> Processes() const; // running ones, in start order
    std::shared_ptr<Process> FindProcess(DWORD id) const;
    // Waits on the host side (not a device wait) until the process ends; false on time-out.
    bool WaitProcessExit(Process& process, std::chrono::milliseconds hostTimeout);
    // Whether the process has ended, and its exit code (STILL_ACTIVE until it has), as a caller that
    // does not hold the lock may ask them.
    bool HasEnded(const Process& process) const;
    DWORD ExitCodeOf(const Process& process) const;
    void TerminateProcess(Process& process, DWORD exitCode);

    // Kernel handles.
    HANDLE AddHandle(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> Object(HANDLE handle) const; // needs the lock held by the caller
    bool CloseHandle(HANDLE handle);
    std::shared_ptr<Mutex> FindNamedMutex(const std::u16string& name) const; // lock held

    // Blocking, for every device wait (events, messages, Sleep). Called with the lock held through
    // `guard`. Returns when `ready()` is true (true) or the device tick `deadline` has come (false).
    // `hostLimit` is a limit in host time for a host-side caller that must not wait for ever whatever
    // the clock does (the console); it ends the wait as the deadline does.
    // Throws ThreadTerminated when the thread is being ended.
    bool Block(std::unique_lock<std::mutex>& guard, Thread& self, const std::function<bool()>& ready,
               std::optional<std::uint64_t> deadline,
               std::optional<std::chrono::steady_clock::time_point> hostLimit = std::nullopt);
    // Make a blocked thread look at its condition again. Lock held.
    void Wake(Thread& thread);
    // Wake, with the wake-up itself passed on only once `self` lets go of the lock (in Block, or in
    // PassWakes), so that the woken thread finds the lock free instead of waking to wait for it. A
    // cross-thread send hands its message over this way and the reply comes back this way. Lock held.
    void WakeOnRelease(Thread& self, Thread& target);
    // Passes on the wake-ups `self` owes. Lock not held.
    void PassWakes(Thread& self);
    void WakeAll();
    void NotifyWaitablesChanged() { WakeAll(); }

    // The device is idle when every counted thread is blocked and none is due. The host side may
    // wait for it, and with a manual clock move time forward, firing what falls due on the way.
    bool WaitIdle(std::chrono::milliseconds hostTimeout = std::chrono::seconds(30));
    void Advance(std::uint64_t ms, std::chrono::milliseconds hostTimeout = std::chrono::seconds(30));
    // The earliest deadline of a blocked thread, if any.
    std::optional<std::uint64_t> NextDue();
    void SetLocalTime(const SYSTEMTIME& st);

    // Lets a host thread (a test, the console) call the platform as a thread of a device process
    // named `exeName` that does not count for idleness. The scope ends the attachment.
    class HostScope {
    public:
        HostScope(Device& device, const std::u16string& exePath = u"\\Windows\\host.exe");
        ~HostScope();
        HostScope(const HostScope&) = delete;
        HostScope& operator=(const HostScope&) = delete;
        Process& process() { return *m_process; }

    private:
        Device& m_device;
        std::shared_ptr<Process> m_process;
        std::shared_ptr<Thread> m_thread;
        void* m_previous[3];
    };

    // Ends every process and joins its threads. The destructor calls it.
    void Shutdown();
    bool shutting_down() const { return m_shuttingDown; }

    // Subsystems that keep per-thread or per-process state (windows, streams) clean it up here. A hook
    // runs on the ending thread, with its device, process and thread still current; a process hook
    // runs after the hooks of the process's last thread.
    using ThreadHook = std::function<void(Thread&)>;
    using ProcessHook = std::function<void(Process&)>;
    void AddThreadExitHook(ThreadHook hook);
    void AddProcessExitHook(ProcessHook hook);

private:
    void RunThread(std::shared_ptr<Thread> thread, std::function<DWORD()> body);
    void EndThread(Thread& thread, DWORD exitCode);
    void CloseHandlesOf(DWORD processId);
    bool IsIdleLocked() const;
    std::optional<std::uint64_t> NextDueLocked() const;

    std::filesystem::path m_root;
    DeviceSettings m_settings;
    Clock m_clock;
    std::unique_ptr<FileSystem> m_files;

    mutable std::mutex m_lock;
    std::condition_variable m_idleChanged; // host waiters for idleness and process ends
    std::map<std::u16string, ProgramEntry> m_images;
    std::vector<std::shared_ptr<Process>> m_processes;
    std::vector<std::shared_ptr<Thread>> m_threads;
    std::vector<std::shared_ptr<Thread>> m_hostThreads;
    // Guarded by m_lock, like the rest of the kernel's records; steps of four, as the phone's handles.
    HandleTable<KernelObject, HandleLocking::Caller> m_handles{0x100, 4};
    DWORD m_nextProcessId = 0x1000;
    DWORD m_nextThreadId = 0x2000;
    bool m_shuttingDown = false;

    std::vector<ThreadHook> ThreadHooks() const;
    std::vector<ProcessHook> ProcessHooks() const;

    mutable std::mutex m_hookLock;
    std::vector<ThreadHook> m_threadHooks;
    std::vector<ProcessHook> m_processHooks;

    std::mutex m_serviceLock;
    std::vector<std::unique_ptr<DeviceService>> m_services;
    std::unordered_map<std::type_index, std::size_t> m_serviceIndex;
};

// The calling thread's device, process and thread. Every platform call made on a device thread (or
// inside a HostScope) reaches its device through these.
Device& CurrentDevice();
Process& CurrentProcess();
Thread& CurrentThread();
bool OnDeviceThread();

} // namespace ce
