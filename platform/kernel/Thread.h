#pragma once
// A device thread: a host thread that runs device code, with the state the kernel needs to block it,
// wake it, find out whether the device is idle and end it.

#include "platform/kernel/Types.h"
#include "platform/kernel/WakeSignal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace ce {

class Process;
class Device;
class KernelObject;
class ThreadMessages; // the thread's message queue, kept by the window manager

// Unwinds a thread that TerminateThread or the end of its process has ended. Device code never
// catches it; the thread's root does.
struct ThreadTerminated {};

class Thread : public std::enable_shared_from_this<Thread> {
public:
    Thread(Device& device, Process& process, DWORD id, bool counted);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    DWORD id() const { return m_id; }
    Process& process() const { return m_process; }
    Device& device() const { return m_device; }
    // Host threads that attach to the device (a test's own thread) do not count when the device
    // decides whether it is idle.
    bool counted() const { return m_counted; }

    // Guarded by the device lock.
    bool blocked = false;
    std::optional<std::uint64_t> deadline; // device ticks; set while blocked with a time limit
    bool terminate_requested = false;
    bool ended = false;
    DWORD exit_code = 259; // STILL_ACTIVE
    DWORD last_error = 0;
    int priority = 3; // THREAD_PRIORITY_NORMAL
    WakeSignal signal; // what the thread sleeps on in Device::Block
    std::unique_ptr<ThreadMessages> messages;
    std::vector<std::shared_ptr<KernelObject>> owned_mutexes;

    std::thread host;

    // Wake-ups this thread owes and passes on once it has let go of the device lock (see
    // Device::WakeOnRelease). Only the thread itself touches them.
    std::vector<std::shared_ptr<Thread>> handoffs;

private:
    Device& m_device;
    Process& m_process;
    DWORD m_id;
    bool m_counted;
};

} // namespace ce
