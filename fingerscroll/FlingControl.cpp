/*
 * Keeps two records of a fling: an atomic number that a stop clears at once, and a locked count of
 * threads still leaving, which drives the event StopAndWait waits on.
 */
#include "fingerscroll/FlingControl.h"

#include "platform/kernel/Kernel.h"

namespace swipedeck {

void FlingControl::Open() { m_noThreads = ce::CreateEvent(nullptr, ce::TRUE, ce::TRUE, nullptr); }

void FlingControl::Close() {
    std::lock_guard guard(m_mutex);
    if (m_noThreads)
        ce::CloseHandle(m_noThreads);
    m_noThreads = ce::HANDLE{};
}

FlingControl::FlingId FlingControl::Begin() {
    std::lock_guard guard(m_mutex);
    const FlingId id = ++m_lastId;
    // Only the step from 0 to 1 resets the event; a fling begun while another unwinds makes the
    // count 2.
    if (m_liveThreads++ == 0 && m_noThreads)
        ce::ResetEvent(m_noThreads);
    m_running.store(id, std::memory_order_release);
    return id;
}

bool FlingControl::Stop() { return m_running.exchange(kNone, std::memory_order_acq_rel) != kNone; }

void FlingControl::End(FlingId id) {
    FlingId expected = id;
    // Cleared only if still this fling's: when 5 ends after 6 began, 6 keeps running.
    m_running.compare_exchange_strong(expected, kNone, std::memory_order_acq_rel);
    std::lock_guard guard(m_mutex);
    if (--m_liveThreads == 0 && m_noThreads)
        ce::SetEvent(m_noThreads);
}

bool FlingControl::StopAndWait(ce::DWORD milliseconds) {
    Stop();
    ce::HANDLE noThreads;
    {
        std::lock_guard guard(m_mutex);
        // Copied out so the wait holds no mutex, which End needs before it can signal.
        noThreads = m_noThreads;
    }
    return !noThreads || ce::WaitForSingleObject(noThreads, milliseconds) == ce::WAIT_OBJECT_0;
}

} // namespace swipedeck
