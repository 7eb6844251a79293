/*
 * Checks the run-at-time service directly: registrations go in through CeRunAppAtTime and are read
 * back through Pending(), RunAtTimeListing and the console's "at". The service's program runs only
 * once a test starts it, so registrations made before that just wait; the tests use this to look
 * at stored entries and at one whose time has already passed. To see how a program is started, one
 * test installs a recorder that writes its arguments and its start minute to the registry.
 */
#include "platform/services/runat/RunAtTime.h"
#include "device/console/RunAtTimeCommands.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/RegistryApi.h"
#include "tests/scheduler/SchedulerDeviceTest.h"

#include <gtest/gtest.h>

namespace {

using namespace schedulertest;

// The date stays that of the device's default start. Values are not checked, so At(25, 0) yields
// the invalid time that one test needs.
ce::SYSTEMTIME At(int hour, int minute, int second = 0) {
    ce::SYSTEMTIME t = travona::testing::DefaultStartTime();
    t.wHour = static_cast<ce::WORD>(hour);
    t.wMinute = static_cast<ce::WORD>(minute);
    t.wSecond = static_cast<ce::WORD>(second);
    return t;
}

class RunAtTime : public SchedulerDeviceTest {
protected:
    bool Register(const std::u16string& path, const ce::SYSTEMTIME* time) {
        // The call names no device, so the scope makes the fixture's device the one it acts on
        // from the test's thread.
        ce::Device::HostScope scope(device());
        return ce::CeRunAppAtTime(path.c_str(), time) != ce::FALSE;
    }
};

TEST_F(RunAtTime, OneRegistrationPerProgramKeptAcrossARestart) {
    const ce::SYSTEMTIME later = At(11, 0);
    const ce::SYSTEMTIME sooner = At(10, 30, 15);
    ASSERT_TRUE(Register(kChimecartPath, &later));
    // Paths are matched without regard to case. The later call replaces the entry whole, so the
    // listing shows the new spelling and 10:30:15.
    ASSERT_TRUE(Register(u"\\PROGRAM FILES\\TRAVONA\\CHIMECART.EXE", &sooner)); // the same program
    ASSERT_TRUE(Register(u"\\Windows\\other.exe", &later));
    Reboot();
    EXPECT_EQ(travona::RunAtTimeListing(root()),
              "\\PROGRAM FILES\\TRAVONA\\CHIMECART.EXE 2009-03-07T10:30:15\n"
              "\\Windows\\other.exe 2009-03-07T11:00:00\n");
    EXPECT_EQ(Pending().size(), 2u);
    EXPECT_EQ(Console("at"), travona::RunAtTimeListing(root()));

    ASSERT_TRUE(Register(u"\\Windows\\other.exe", nullptr)); // a null time takes it back
    EXPECT_EQ(Pending().size(), 1u);
    // Hour 25 is outside 0 to 23, so the call is refused; an empty path is refused even with a
    // valid time.
    ce::SYSTEMTIME invalid = At(25, 0);
    EXPECT_FALSE(Register(kChimecartPath, &invalid));
    EXPECT_FALSE(Register(u"", &later));
}

TEST_F(RunAtTime, FiresAtItsTimeOnTheDeviceClockWithTheServicesArgument) {
    device().RegisterImage(u"argsrecorder", [](ce::HINSTANCE, const std::u16string& args, int) {
        ce::HKEY key;
        ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, u"Test", 0, nullptr, 0, 0, nullptr, &key, nullptr);
        // The size is in bytes and includes the terminating null: (length + 1) * 2 for 16-bit
        // characters.
        ce::RegSetValueEx(key, u"Args", 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(args.c_str()),
                          static_cast<ce::DWORD>((args.size() + 1) * 2));
        ce::SYSTEMTIME now;
        ce::GetLocalTime(&now);
        const ce::DWORD minute = now.wHour * 60u + now.wMinute;
        ce::RegSetValueEx(key, u"Minute", 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&minute), 4);
        ce::RegCloseKey(key);
        return 0;
    });
    InstallImage(u"\\Windows\\recorder.exe", "argsrecorder");
    StartRunAtTimeService();
    const ce::SYSTEMTIME due = At(10, 5);
    ASSERT_TRUE(Register(u"\\Windows\\recorder.exe", &due));
    // The device starts at 10:00:00, so this stops at 10:04:59, one second before the start is
    // due.
    Advance(4 * 60 * 1000 + 59 * 1000);
    EXPECT_FALSE(RegString(ce::HKEY_CURRENT_USER, u"Test", u"Args"));
    Advance(1000);
    Idle();
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, u"Test", u"Args"), std::u16string(ce::APP_RUN_AT_TIME));
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, u"Test", u"Minute"), 10u * 60 + 5);
    // A registration is used up when it fires. The recorder does not register again, so nothing is
    // left.
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(travona::RunAtTimeListing(root()), "");
}

TEST_F(RunAtTime, WhatFellDueWhileTheDeviceWasOffFiresWhenTheServiceStarts) {
    // An hour before the device's start time of 10:00, and accepted all the same.
    const ce::SYSTEMTIME missed = At(9, 0);
    ASSERT_TRUE(Register(kChimecartPath, &missed));
    SetRegString(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk", u"PathRes",
                 kSuiteFolderNoSlash);
    StartRunAtTimeService();
    // Idle has to come first: Settle returns at once while no program of the suite runs, and the
    // service needs its turn to start Chimecart.
    Idle();
    Settle();
    // Chimecart ran, updated and armed itself ten minutes from now.
    EXPECT_EQ(TodayMessages().size(), 2u);
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(ce::RunAtTimeService::FormatTime(pending[0].time), "2009-03-07T10:10:00");
}

} // namespace
