#include "platform/services/gx/GameInput.h"

#include "platform/kernel/Device.h"
#include "platform/user/WindowManager.h"

namespace ce {

int GXOpenInput() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    wm.game_input_process = CurrentProcess().id();
    return 1;
}

int GXCloseInput() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    if (wm.game_input_process == CurrentProcess().id())
        wm.game_input_process = 0;
    return 1;
}

DWORD GameInputOwner() {
    Device& device = CurrentDevice();
    auto& wm = device.service<WindowManager>();
    std::lock_guard guard(device.lock());
    return wm.game_input_process;
}

} // namespace ce
