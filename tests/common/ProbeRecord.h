#pragma once
// What a test's probe program did, line by line, in order: written by the probe's threads, read by
// the test's.

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace travona::testing {

class ProbeRecord {
public:
    void Add(std::string line) {
        std::lock_guard guard(m_lock);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> Lines() const {
        std::lock_guard guard(m_lock);
        return m_lines;
    }
    // The lines so far, which the record then forgets.
    std::vector<std::string> Take() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_lines, {});
    }
    void Clear() {
        std::lock_guard guard(m_lock);
        m_lines.clear();
    }
    std::size_t Count(const std::string& line) const {
        std::lock_guard guard(m_lock);
        return static_cast<std::size_t>(std::count(m_lines.begin(), m_lines.end(), line));
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

} // namespace travona::testing
