#pragma once
// Which of the device's keys are down now, the stylus among them as VK_LBUTTON, and which keys are
// toggled on. One per device (`device.service<KeyState>()`): what the hardware delivers sets it, and
// GetAsyncKeyState and GetKeyState read it. Its own lock is innermost: it takes no other lock.

#include "platform/kernel/Device.h"
#include "platform/kernel/Types.h"

#include <bitset>
#include <mutex>

namespace ce {

class KeyState final : public DeviceService {
public:
    explicit KeyState(Device&) {}

    // Whether a key was already down when it was pressed: a press of a key held down is its repeat.
    enum class KeyWas : bool { Up, Down };
    KeyWas Press(UINT virtualKey);
    void Release(UINT virtualKey);

    // The generic Shift, Ctrl and Alt keys are down while either of their left and right keys is.
    bool IsDown(UINT virtualKey) const;
    // Each first press of a key turns its toggle over, as Caps Lock's light shows.
    bool IsToggled(UINT virtualKey) const;

private:
    static constexpr std::size_t kKeys = 256;

    mutable std::mutex m_lock;
    std::bitset<kKeys> m_down;
    std::bitset<kKeys> m_toggled;
};

} // namespace ce
