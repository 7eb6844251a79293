#pragma once
// What the platform's message boxes showed on this device, in order, so that tests and the console
// can tell that a box appeared, what it said, and how it was answered.

#include "platform/kernel/Device.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ce {

struct ShownMessageBox {
    struct Button {
        int id = 0;
        RECT screen{}; // where a tap chooses it, in screen coordinates
    };
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
    HWND window;
    int result = 0; // 0 while the box is still up
    std::vector<Button> buttons;
};

class MessageBoxLog final : public DeviceService {
public:
    explicit MessageBoxLog(Device&) {}

    // Returns the entry's number, for Answered.
    std::size_t Shown(ShownMessageBox box);
    void Answered(std::size_t entry, int result);
    std::vector<ShownMessageBox> boxes() const;

private:
    mutable std::mutex m_mutex;
    std::vector<ShownMessageBox> m_boxes;
};

} // namespace ce
