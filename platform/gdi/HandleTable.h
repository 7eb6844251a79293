#pragma once
// Handles of one kind of GDI thing (objects, DCs, icons) on one device. Handle numbers are never given
// twice, so a handle of a deleted thing stays refused instead of naming a newer one. Several device
// threads use a table at once; the mutex inside keeps it whole.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace ce {

template <class T> class HandleTable {
public:
    explicit HandleTable(std::uint32_t first) : m_next(first) {}

    std::uint32_t Add(std::shared_ptr<T> object) {
        std::lock_guard guard(m_lock);
        const std::uint32_t handle = m_next++;
        if (m_next == 0)
            m_next = 1;
        m_items.emplace(handle, std::move(object));
        return handle;
    }
    std::shared_ptr<T> Find(std::uint32_t handle) const {
        std::lock_guard guard(m_lock);
        auto it = m_items.find(handle);
        return it == m_items.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> Remove(std::uint32_t handle) {
        std::lock_guard guard(m_lock);
        auto it = m_items.find(handle);
        if (it == m_items.end())
            return nullptr;
        auto object = std::move(it->second);
        m_items.erase(it);
        return object;
    }
    std::size_t size() const {
        std::lock_guard guard(m_lock);
        return m_items.size();
    }

private:
    mutable std::mutex m_lock;
    std::uint32_t m_next;
    std::unordered_map<std::uint32_t, std::shared_ptr<T>> m_items;
};

} // namespace ce
