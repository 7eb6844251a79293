#pragma once
// Handles of one kind of GDI thing (objects, DCs, icons) on one device. Handle numbers are never given
// twice, so a handle of a deleted thing stays refused instead of naming a newer one. Each handle
// remembers the process that made it, so that what a process leaves behind goes when it ends. Several
// device threads use a table at once; the mutex inside keeps it whole.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ce {

template <class T> class HandleTable {
public:
    explicit HandleTable(std::uint32_t first) : m_next(first) {}

    // Owner 0 is no process: the device's own things, which stay.
    std::uint32_t Add(std::shared_ptr<T> object, std::uint32_t owner) {
        std::lock_guard guard(m_lock);
        const std::uint32_t handle = m_next++;
        if (m_next == 0)
            m_next = 1;
        m_items.emplace(handle, Entry{std::move(object), owner});
        return handle;
    }
    std::shared_ptr<T> Find(std::uint32_t handle) const {
        std::lock_guard guard(m_lock);
        auto it = m_items.find(handle);
        return it == m_items.end() ? nullptr : it->second.object;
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

    mutable std::mutex m_lock;
    std::uint32_t m_next;
    std::unordered_map<std::uint32_t, Entry> m_items;
};

} // namespace ce
