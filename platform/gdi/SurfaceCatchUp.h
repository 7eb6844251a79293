#pragma once
// A window surface that may hold an older frame than its window shows, since the last hand-over
// swapped it with the one the screen is composed from. Before anything reads it or draws on part of
// it, the window manager brings it up to date, once; a drawing that overwrites every stale pixel
// opaquely tells it so, and nothing is copied.

#include "platform/kernel/Types.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace ce {

class SurfaceCatchUp {
public:
    // `overwritten`, in surface coordinates, is what the drawing about to start writes whole and
    // opaquely; null when it reads, or writes only part, or mixes with what is there.
    using Hook = std::function<void(const RECT* overwritten)>;

    explicit SurfaceCatchUp(Hook hook) : m_hook(std::move(hook)) {}
    SurfaceCatchUp(const SurfaceCatchUp&) = delete;
    SurfaceCatchUp& operator=(const SurfaceCatchUp&) = delete;

    bool done() const { return m_done.load(std::memory_order_acquire); }
    // Runs the hook the first time only; a second thread drawing on the same DC waits for it.
    void Before(const RECT* overwritten) {
        if (!done())
            Run(overwritten);
    }

private:
    void Run(const RECT* overwritten);

    Hook m_hook;
    std::mutex m_lock;
    std::atomic<bool> m_done = false;
};

} // namespace ce
