#pragma once
// The memory of DIB sections that have been freed, kept for the next sections of a device's drawing
// state. A program that loads its pictures again (a skin reloaded at a lock-down, a rotation) frees
// and makes sections of the same sizes: on memory it used a moment ago they cost no fresh pages, which
// the system would have to fault in and clear one by one. Only sections worth it are kept, and only
// up to a bound, so what a program freed is never held for long beyond its next load.

#include "platform/gdi/Surface.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace ce {

class SectionMemory : public std::enable_shared_from_this<SectionMemory> {
public:
    // Sections smaller than this come from the heap's own free lists cheaply enough.
    static constexpr std::size_t kSmallestKept = std::size_t{64} << 10;
    // Beyond this the oldest kept memory goes back to the system.
    static constexpr std::size_t kMostKeptBytes = std::size_t{16} << 20;

    // A surface for a section of that size, on kept memory when a piece fits it (not more than twice
    // its size); its memory comes back here when the last holder lets go of it, for as long as this
    // store lives. With Contents::Unset the bytes are whatever the memory held.
    std::shared_ptr<Surface> Make(int width, int height, Surface::Contents contents);

    std::size_t kept_bytes() const;

private:
    void Keep(Surface::Storage storage);

    mutable std::mutex m_mutex; // innermost: taken under any other lock, never takes one
    std::vector<Surface::Storage> m_kept; // oldest first
    std::size_t m_keptBytes = 0;
};

} // namespace ce
