/*
 * Finds a device's window manager and locks the device, then on destruction unlocks before passing
 * on wake-ups.
 */
#include "platform/user/WindowLock.h"

#include "platform/kernel/Kernel.h"

namespace ce {

WindowLock::WindowLock() : WindowLock(CurrentDevice()) {}

WindowLock::WindowLock(Device& device)
    : m_manager(device.service<WindowManager>()),
      m_self(OnDeviceThread() && &CurrentDevice() == &device ? &CurrentThread() : nullptr), m_guard(device.lock()),
      m_held(device, m_guard) {}

WindowLock::~WindowLock() {
    // A caller may have released the guard already, and unlocking it twice would throw.
    if (m_guard.owns_lock())
        m_guard.unlock();
    if (m_self)
        m_manager.device().PassWakes(*m_self);
}

} // namespace ce
