// The proof of holding the device lock that the thread and process records ask for. The compiler keeps
// code without one away from their state (tests/kernel/probes); debug builds also stop a proof used
// past its lock, on another device's record, or made without the lock.

#include "platform/kernel/Device.h"
#include "tests/common/TempRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace {

struct Misuse {
    const char* what;
    const char* message;
    std::function<void(ce::Device& device, ce::Device& other, ce::Thread& thread)> run;
};

TEST(DeviceLockHeld, DebugBuildsStopAProofThatDoesNotHoldTheRecordsLock) {
#ifdef NDEBUG
    GTEST_SKIP() << "the checks are debug builds' own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Misuse cases[] = {
        {"used after its guard let go", "the device lock was let go of",
         [](ce::Device& device, ce::Device&, ce::Thread& thread) {
             std::unique_lock guard(device.lock());
             const ce::DeviceLockHeld held(device, guard);
             guard.unlock();
             (void)thread.state(held).ended;
         }},
        {"on another device's record", "a record of another device",
         [](ce::Device&, ce::Device& other, ce::Thread& thread) {
             std::unique_lock guard(other.lock());
             (void)thread.state(ce::DeviceLockHeld(other, guard)).ended;
         }},
        {"made from a guard that holds nothing", "proof made without the device lock",
         [](ce::Device& device, ce::Device&, ce::Thread&) {
             std::unique_lock guard(device.lock(), std::defer_lock);
             const ce::DeviceLockHeld held(device, guard);
         }},
        {"made from another device's lock", "proof made without the device lock",
         [](ce::Device& device, ce::Device& other, ce::Thread&) {
             std::unique_lock guard(other.lock());
             const ce::DeviceLockHeld held(device, guard);
         }},
    };
    travona::testing::TempRoot root, otherRoot;
    ce::Device device({root.path(), ce::ClockMode::Manual, std::nullopt});
    ce::Device other({otherRoot.path(), ce::ClockMode::Manual, std::nullopt});
    ce::Device::HostScope scope(device);
    ce::Thread& thread = ce::CurrentThread();
    for (const auto& c : cases)
        EXPECT_DEATH(c.run(device, other, thread), c.message) << c.what;
    // Held, the same record is reached.
    std::unique_lock guard(device.lock());
    EXPECT_FALSE(thread.state(ce::DeviceLockHeld(device, guard)).ended);
}

} // namespace
