#include "platform/user/WindowLock.h"

#include "platform/kernel/Kernel.h"

namespace ce {

WindowLock::WindowLock() : WindowLock(CurrentDevice()) {}

WindowLock::WindowLock(Device& device) : m_manager(device.service<WindowManager>()), m_guard(device.lock()) {}

} // namespace ce
