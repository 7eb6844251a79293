#include "platform/gdi/SurfaceCatchUp.h"

namespace ce {

void SurfaceCatchUp::Run(const RECT* overwritten) {
    // The hook takes the device lock; this lock is taken only here, from drawing calls, which never
    // run with the device lock held, so the order is always this lock, then the device lock.
    std::lock_guard guard(m_lock);
    if (m_done.load(std::memory_order_relaxed))
        return;
    if (m_hook)
        m_hook(overwritten);
    m_done.store(true, std::memory_order_release);
}

} // namespace ce
