/*
 * Keeps an append-only list of boxes under a mutex: Shown returns the index through which Answered
 * later stores the result, and readers get a copy.
 */
#include "platform/user/MessageBoxLog.h"

namespace ce {

std::size_t MessageBoxLog::Shown(ShownMessageBox box) {
    std::lock_guard guard(m_mutex);
    m_boxes.push_back(std::move(box));
    return m_boxes.size() - 1;
}

void MessageBoxLog::Answered(std::size_t entry, int result) {
    std::lock_guard guard(m_mutex);
    if (entry < m_boxes.size())
        m_boxes[entry].result = result;
}

std::vector<ShownMessageBox> MessageBoxLog::boxes() const {
    std::lock_guard guard(m_mutex);
    return m_boxes;
}

} // namespace ce
