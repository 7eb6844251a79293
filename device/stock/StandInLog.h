#pragma once
// What the phone's stand-ins for the suite's outside partners (the Today item, the taskbar) have
// received, in the order received. `run` and the console's `messages` print it.

#include "platform/kernel/Device.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace travona {

class StandInLog final : public ce::DeviceService {
public:
    explicit StandInLog(ce::Device&) {}

    // One line: the stand-in's name, then message, wParam and lParam as signed 32-bit decimals.
    void Record(const std::string& standIn, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    std::vector<std::string> Lines() const;
    void Clear();

    // Device-side partners of the Today item stand-in (the weather refresh, say) that want to see
    // what it receives. Called on the shell's thread.
    using Observer = std::function<void(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam)>;
    void AddTodayObserver(Observer observer);
    std::vector<Observer> TodayObservers() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::vector<Observer> m_observers;
};

} // namespace travona
