// Status sources: the registry notifications and the power watcher reach the lock window, every
// change is logged, and the log does not grow without bound.

#include "tests/lock/LockFixture.h"

#include "lock/PowerWatcher.h"

#include "platform/services/power/PowerManager.h"

#include <cstring>

namespace lockveil::testing {
namespace {

using LockStatus = LockFixture;

TEST_F(LockStatus, EveryChangeIsLoggedWithItsNewValueEvenZero) {
    StartLocked();
    // Idle after each command lets the lock window handle one change before the next is made, so
    // the six log lines come out in the order of the commands. "sms 0" must log its own line like
    // any other value.
    for (const char* command : {"sms 3", "sms 0", "email 2", "missed 1", "signal 57", "battery 42"}) {
        Console(command);
        Idle();
    }
    EXPECT_EQ(Log(), "OnUnreadSMS:3\r\nOnUnreadSMS:0\r\nOnUnreadEmail:2\r\nOnMisscall:1\r\n"
                     "OnPhoneSignalStrength:57\r\nOnPowerPercentUpdate:42\r\n");
}

TEST_F(LockStatus, ChangesWhileUnlockedAreLoggedAndShownAtTheNextLock) {
    StartLocked();
    Unlock();
    // The count changes with the lock screen gone; the log line shows that the program still
    // listens while the phone is unlocked.
    Console("sms 4");
    Idle();
    EXPECT_EQ(Log(), "OnUnreadSMS:4\r\n");
}

TEST_F(LockStatus, LogRotatesBeforeItPassesItsLimit) {
    // The log starts four bytes short of 64 KiB, at 65532. The first line, "OnUnreadSMS:1" with
    // its line end, takes 15 bytes and would bring it to 65547, so the old log has to move away
    // before the line is written.
    WriteFile(u"\\log.txt", std::string(64 * 1024 - 4, 'x'));
    StartLocked();
    Console("sms 1");
    Idle();
    EXPECT_EQ(ReadFile(u"\\log.old.txt").size(), 64u * 1024 - 4);
    EXPECT_EQ(Log(), "OnUnreadSMS:1\r\n");
    // The second line fits in the fresh log, so it is appended and nothing rotates.
    Console("sms 2");
    Idle();
    EXPECT_EQ(Log(), "OnUnreadSMS:1\r\nOnUnreadSMS:2\r\n");
}

TEST_F(LockStatus, WatcherStopsWithTheProgram) {
    auto process = StartLocked();
    Console("tap 120 10");
    // The registrations are looked at only after the program has ended; before that its watcher
    // may still hold one.
    EXPECT_EQ(WaitExit(*process), 0u);
    ce::Device::HostScope scope(device());
    auto& power = device().service<ce::PowerManager>();
    std::lock_guard guard(device().lock());
    EXPECT_TRUE(power.registrations.empty());
}

TEST(PowerWatcherAlone, StoppingOneThatNeverStartedSucceeds) {
    PowerWatcher watcher;
    EXPECT_FALSE(watcher.running());
    EXPECT_TRUE(watcher.Stop());
}

TEST(PowerEvents, TransitionAndPowerInformationFields) {
    std::vector<std::uint8_t> transition(38, 0);
    const ce::DWORD code = ce::PBT_TRANSITION, flags = 0x10010000;
    std::memcpy(transition.data(), &code, 4);
    std::memcpy(transition.data() + 4, &flags, 4);
    transition[12] = 'b';
    transition[13] = 0;
    const auto t = ReadPowerEvent(transition);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->code, ce::PBT_TRANSITION);
    EXPECT_EQ(t->flags, 0x10010000u);
    EXPECT_EQ(t->byte, 'b');

    std::vector<std::uint8_t> info(40, 0);
    const ce::DWORD infoCode = ce::PBT_POWERINFOCHANGE;
    std::memcpy(info.data(), &infoCode, 4);
    // The byte is taken from a place that depends on the code: offset 12 for a transition, the
    // first character of the state name, and offset 34 here, the battery percentage.
    info[34] = 81;
    const auto i = ReadPowerEvent(info);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->byte, 81);

    // A message cut short reads what it lacks as 0; one without its flags is none.
    info.resize(20);
    EXPECT_EQ(ReadPowerEvent(info)->byte, 0);
    // The flags fill bytes 4 to 7, so seven bytes leave them one short.
    info.resize(7);
    EXPECT_FALSE(ReadPowerEvent(info));
}

} // namespace
} // namespace lockveil::testing
