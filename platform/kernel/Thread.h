#pragma once
// A device thread: a host thread that runs device code, with the state the kernel needs to block it,
// wake it, find out whether the device is idle and end it.

#include "platform/kernel/DeviceLockHeld.h"
#include "platform/kernel/Types.h"
#include "platform/kernel/WakeSignal.h"

#include <cstdint>
#include <functional>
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

    // What any thread may read or change about this one, with the device lock held.
    struct State {
        bool blocked = false;
        std::optional<std::uint64_t> deadline; // device ticks; set while blocked with a time limit
        bool terminate_requested = false;
        bool ended = false;
        DWORD exit_code = 259; // STILL_ACTIVE
        int priority = 3;      // THREAD_PRIORITY_NORMAL
        std::vector<std::shared_ptr<KernelObject>> owned_mutexes;
    };
    State& state(const DeviceLockHeld& held) {
        held.Check(m_device);
        return m_state;
    }
    const State& state(const DeviceLockHeld& held) const {
        held.Check(m_device);
        return m_state;
    }

    // What the thread sleeps on in Device::Block. Safe from any thread; whether it sleeps or wakes is
    // decided under the device lock (WakeSignal.h).
    WakeSignal& signal() { return m_signal; }

    // The window manager's queue for this thread. Only the window manager's state reaches it, and
    // that state is reached only with the device lock held (WindowLock).
    std::unique_ptr<ThreadMessages>& messages() { return m_messages; }

    // Only the thread itself touches these; debug builds check that it is the caller.
    // The error its last failing call set (GetLastError).
    DWORD& last_error();
    // Wake-ups this thread owes and passes on once it has let go of the device lock (see
    // Device::WakeOnRelease).
    std::vector<std::shared_ptr<Thread>>& handoffs();

    // The host thread that runs a counted thread. Started once, by the device under its lock; joined
    // by the one that takes the ended thread off the device's list, never by the thread itself.
    void StartHost(std::function<void()> run) { m_host = std::thread(std::move(run)); }
    void JoinHost() {
        if (m_host.joinable() && m_host.get_id() != std::this_thread::get_id())
            m_host.join();
    }

private:
    bool IsCaller() const;

    Device& m_device;
    Process& m_process;
    DWORD m_id;
    bool m_counted;
    State m_state;
    WakeSignal m_signal;
    std::unique_ptr<ThreadMessages> m_messages;
    DWORD m_lastError = 0;
    std::vector<std::shared_ptr<Thread>> m_handoffs;
    std::thread m_host;
};

} // namespace ce
