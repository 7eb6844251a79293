/*
 * Hands out surfaces for sections and recycles their pixel memory. Make looks for a fitting kept
 * piece, and the deleter it attaches passes the storage to Keep when the last holder lets go. The
 * kept list and its byte total change together under the mutex.
 */
#include "platform/gdi/SectionMemory.h"

#include <algorithm>

namespace ce {

std::shared_ptr<Surface> SectionMemory::Make(int width, int height, Surface::Contents contents) {
    const std::size_t bytes = static_cast<std::size_t>(Surface::StrideFor(std::max(width, 0))) *
                              static_cast<std::size_t>(std::max(height, 0));
    if (bytes < kSmallestKept)
        return std::make_shared<Surface>(width, height, contents);
    Surface::Storage storage;
    {
        std::lock_guard guard(m_mutex);
        // The smallest piece that holds the section, so that large ones stay for large sections.
        auto best = m_kept.end();
        // A section of 100 KB accepts pieces of 100 to 200 KB; offered 120 and 180, it takes the
        // 120.
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (it->capacity() >= bytes && it->capacity() <= 2 * bytes &&
                (best == m_kept.end() || it->capacity() < best->capacity()))
                best = it;
        if (best != m_kept.end()) {
            // The capacity must be read before the move empties the piece.
            m_keptBytes -= best->capacity();
            storage = std::move(*best);
            m_kept.erase(best);
        }
    }
    // A weak reference lets surfaces outlive the store; their memory is then simply freed with
    // them.
    const std::weak_ptr<SectionMemory> store = weak_from_this();
    return std::shared_ptr<Surface>(new Surface(width, height, contents, std::move(storage)),
                                    [store](Surface* surface) {
                                        if (const auto memory = store.lock())
                                            memory->Keep(surface->TakeStorage());
                                        delete surface;
                                    });
}

void SectionMemory::Keep(Surface::Storage storage) {
    // A piece above the whole bound would push out everything else and then itself.
    if (storage.capacity() < kSmallestKept || storage.capacity() > kMostKeptBytes)
        return;
    // Declared before the guard, hence destroyed after it.
    std::vector<Surface::Storage> released; // freed after the lock is let go
    std::lock_guard guard(m_mutex);
    m_keptBytes += storage.capacity();
    m_kept.push_back(std::move(storage));
    while (m_keptBytes > kMostKeptBytes) {
        m_keptBytes -= m_kept.front().capacity();
        released.push_back(std::move(m_kept.front()));
        m_kept.erase(m_kept.begin());
    }
}

std::size_t SectionMemory::kept_bytes() const {
    std::lock_guard guard(m_mutex);
    return m_keptBytes;
}

} // namespace ce
