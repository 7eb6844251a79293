#pragma once
// The watcher thread: at every change of the foreground window it puts every replaced procedure back
// and subclasses the windows on screen afresh. It sleeps on the platform's foreground-change wait, so
// an idle phone costs it nothing.

#include "platform/kernel/Types.h"

#include <atomic>
#include <memory>

namespace swipedeck {

class Engine;

class WindowWatcher {
public:
    // How long one wait for a foreground change lasts before the stop flag is looked at again.
    static constexpr ce::DWORD kWaitSliceMs = 250;
    // A program often comes to the front before it has made all its controls: this long after a
    // change with no other change since, the watcher looks once more.
    static constexpr ce::DWORD kSettleMs = 100;

    enum class Ending { InTime, Terminated };

    // Starts the thread at the watcher's priority; false when it could not be started.
    bool Start(std::shared_ptr<Engine> engine);
    // Asks the thread to end and waits up to `milliseconds` for it; a thread still running then is
    // terminated.
    Ending Stop(ce::DWORD milliseconds);
    // Only asks: for a thread that is ending and may not wait.
    void RequestStop() { m_stop.store(true); }

private:
    void Run(Engine& engine);

    std::atomic<bool> m_stop{false};
    ce::HANDLE m_ended;  // manual reset, set by the thread as it ends
    ce::HANDLE m_thread;
};

} // namespace swipedeck
