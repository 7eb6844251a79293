/*
 * Records which process holds the game input mode in the window manager's state, reached through a
 * WindowLock each time.
 */
#include "platform/services/gx/GameInput.h"

#include "platform/kernel/Device.h"
#include "platform/user/WindowLock.h"

namespace ce {

int GXOpenInput() {
    Device& device = CurrentDevice();
    WindowLock wm(device);
    // The latest opener replaces any earlier holder.
    wm->game_input_process = CurrentProcess().id();
    return 1;
}

int GXCloseInput() {
    Device& device = CurrentDevice();
    WindowLock wm(device);
    // A process that no longer holds the mode must not end another's.
    if (wm->game_input_process == CurrentProcess().id())
        wm->game_input_process = 0;
    return 1;
}

DWORD GameInputOwner() {
    Device& device = CurrentDevice();
    WindowLock wm(device);
    return wm->game_input_process;
}

} // namespace ce
