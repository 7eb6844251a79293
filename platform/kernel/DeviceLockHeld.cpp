/*
 * Builds the lock proof; in debug builds, an unlocked guard or another device's mutex stops the
 * program here.
 */
#include "platform/kernel/DeviceLockHeld.h"

#include "platform/kernel/Device.h"

namespace ce {

DeviceLockHeld::DeviceLockHeld(const Device& device, const std::unique_lock<std::mutex>& guard)
    : m_device(&device), m_guard(&guard) {
    assert(guard.owns_lock() && guard.mutex() == &device.lock() && "proof made without the device lock");
}

} // namespace ce
