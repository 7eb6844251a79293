#pragma once
// Proof that the caller holds one device's lock. The thread and process records keep what the lock
// guards behind it, so reaching that state without the lock does not compile:
//
//     std::unique_lock guard(device.lock());
//     const DeviceLockHeld held(device, guard);
//     if (thread.state(held).ended) ...
//
// A WindowLock is one too. Debug builds also check, at every use, that the guard still holds the lock
// (code that runs a window procedure unlocks around it) and that it is the lock of the record's device.

#include <cassert>
#include <mutex>

namespace ce {

class Device;

class DeviceLockHeld {
public:
    // `guard` must hold `device.lock()`, and outlive the proof.
    DeviceLockHeld(const Device& device, const std::unique_lock<std::mutex>& guard);
    DeviceLockHeld(const DeviceLockHeld&) = delete;
    DeviceLockHeld& operator=(const DeviceLockHeld&) = delete;

    void Check([[maybe_unused]] const Device& device) const {
        assert(&device == m_device && "a record of another device");
        assert((!m_guard || m_guard->owns_lock()) && "the device lock was let go of");
    }

private:
    // The device's own members that run with the lock held by their callers (Wake, say) cannot be
    // handed the guard; the device vouches for them itself.
    friend class Device;
    explicit DeviceLockHeld(const Device& device) : m_device(&device) {}

    const Device* m_device;
    const std::unique_lock<std::mutex>* m_guard = nullptr;
};

} // namespace ce
