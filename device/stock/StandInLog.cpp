/*
 * Keeps a list of recorded message lines and a list of observers, both behind one lock; readers
 * get copies, so they work on them without holding it.
 */
#include "device/stock/StandInLog.h"

#include <cstdint>

namespace travona {

// Keeps the low 32 bits and reads them as signed, so an lParam of 0xC0000001 is written as
// -1073741823. The line is built before the lock is taken.
void StandInLog::Record(const std::string& standIn, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    std::string line = standIn + " " + std::to_string(static_cast<std::int32_t>(message)) + " " +
                       std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam))) + " " +
                       std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(lParam)));
    std::lock_guard guard(m_lock);
    m_lines.push_back(std::move(line));
}

std::vector<std::string> StandInLog::Lines() const {
    std::lock_guard guard(m_lock);
    return m_lines;
}

void StandInLog::Clear() {
    std::lock_guard guard(m_lock);
    m_lines.clear();
}

void StandInLog::AddTodayObserver(Observer observer) {
    std::lock_guard guard(m_lock);
    m_observers.push_back(std::move(observer));
}

std::vector<StandInLog::Observer> StandInLog::TodayObservers() const {
    std::lock_guard guard(m_lock);
    return m_observers;
}

} // namespace travona
