#pragma once
// Handles of one kind of thing on one device: kernel objects, and GDI objects, DCs and icons. Handle
// numbers are never given twice (nor zero), so a handle of a closed thing stays refused instead of
// naming a newer one. Each handle remembers the process that made it, so that what a process leaves
// behind goes when it ends.
//
// A table either keeps itself whole with a mutex of its own (GDI's, which several device threads use
// at once) or relies on a lock its owner already holds around every call (the kernel's, under the
// device lock, where handle lookups are part of larger locked steps).

#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ce {

enum class HandleLocking { Own, Caller };

template <class T, HandleLocking kLocking = HandleLocking::Own> class HandleTable {
public:
    // Handles count up from `first` in steps of `step`.
    explicit HandleTable(std::uint32_t first, std::uint32_t step = 1)
        : m_first(first), m_step(step), m_next(first) {}

    // Owner 0 is no process: the device's own things, which stay.
    std::uint32_t Add(std::shared_ptr<T> object, std::uint32_t owner) {
        std::lock_guard guard(m_lock);
        const std::uint32_t handle = m_next;
        m_next += m_step;
        if (m_next < handle) // wrapped around: start again past zero
            m_next = m_first;
        m_items.emplace(handle, Entry{std::move(object), owner});
        return handle;
    }
    std::shared_ptr<T> Find(std::uint32_t handle) const {
        std::lock_guard guard(m_lock);
        auto it = m_items.find(handle);
        return it == m_items.end() ? nullptr : it->second.object;
    }
    // The first object for which `match` holds, in no particular order.
    template <class Match> std::shared_ptr<T> FindIf(Match match) const {
        std::lock_guard guard(m_lock);
        for (const auto& [handle, entry] : m_items)
            if (match(entry.object))
                return entry.object;
        return nullptr;
    }
    std::shared_ptr<T> Remove(std::uint32_t handle) {
        std::lock_guard guard(m_lock);
        auto it = m_items.find(handle);
        if (it == m_items.end())
            return nullptr;
        auto object = std::move(it->second.object);
        m_items.erase(it);
        return object;
    }
    std::vector<std::shared_ptr<T>> RemoveOwnedBy(std::uint32_t owner) {
        std::vector<std::shared_ptr<T>> removed;
        if (owner == 0)
            return removed;
        std::lock_guard guard(m_lock);
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (it->second.owner == owner) {
                removed.push_back(std::move(it->second.object));
                it = m_items.erase(it);
            } else {
                ++it;
            }
        }
        return removed;
    }
    std::size_t size() const {
        std::lock_guard guard(m_lock);
        return m_items.size();
    }

private:
    struct Entry {
        std::shared_ptr<T> object;
        std::uint32_t owner = 0;
    };
    // Stands in for the mutex when the owner's lock already guards every call.
    struct CallerLock {
        void lock() {}
        void unlock() {}
    };
    using Lock = std::conditional_t<kLocking == HandleLocking::Own, std::mutex, CallerLock>;

    mutable Lock m_lock;
    const std::uint32_t m_first;
    const std::uint32_t m_step;
    std::uint32_t m_next;
    std::unordered_map<std::uint32_t, Entry> m_items;
};

} // namespace ce
