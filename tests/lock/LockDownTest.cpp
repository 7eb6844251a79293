// Lock-down: while locked the taskbar is gone and the hardware keys reach the lock window; hiding the
// lock screen and ending the program give both back.

#include "tests/lock/LockFixture.h"

#include "lock/LockDown.h"
#include "shared/LockContract.h"

#include "platform/services/gx/GameInput.h"
#include "platform/shell/ShellApi.h"

#include <algorithm>

namespace lockveil::testing {
namespace {

// Judges key capture by the messages the lock window receives, so a test calls
// RecordLockMessages() before it uses KeysReachLockWindow() or Releases().
class LockDownTest : public LockFixture {
protected:
    // Presses every captured key; true when any of them reached the lock window.
    bool KeysReachLockWindow() {
        // The recording grows through the whole test. Remembering its length limits the search to
        // what these presses bring, so key messages from an earlier call do not count again.
        const std::size_t before = Recorded().size();
        for (ce::UINT key : kCapturedKeys)
            Console("key " + std::to_string(key));
        Idle();
        const auto recorded = Recorded();
        return std::any_of(
            recorded.begin() + static_cast<std::ptrdiff_t>(before), recorded.end(), [](const ce::MSG& m) {
                return m.message == ce::WM_HOTKEY || m.message == ce::WM_KEYDOWN || m.message == ce::WM_KEYUP;
            });
    }
    // Keeps the releases in the order they arrived, which lets a test compare them with
    // kCapturedKeys entry by entry.
    std::vector<ce::MSG> Releases() {
        std::vector<ce::MSG> out;
        for (const ce::MSG& m : Recorded())
            if (m.message == kKeyCaptureMessage && m.lParam == kKeyReleasedParam)
                out.push_back(m);
        return out;
    }
    // The id of the process that holds the game input, or 0 when it has been given back.
    ce::DWORD GameInput() {
        ce::Device::HostScope scope(device());
        return ce::GameInputOwner();
    }
};

TEST_F(LockDownTest, LockedTheKeysGoToTheLockWindowAndTheShellIsHidden) {
    auto process = StartLocked();
    RecordLockMessages();
    EXPECT_FALSE(Visible(Taskbar()));
    EXPECT_EQ(GameInput(), process->id());
    {
        ce::Device::HostScope scope(device());
        // The mask picks out the three hide flags, and all of them have to be set; other bits of
        // the state do not matter.
        EXPECT_EQ(ce::ShellFullScreenState(LockWindow()) &
                      (ce::SHFS_HIDETASKBAR | ce::SHFS_HIDESIPBUTTON | ce::SHFS_HIDESTARTICON),
                  ce::SHFS_HIDETASKBAR | ce::SHFS_HIDESIPBUTTON | ce::SHFS_HIDESTARTICON);
    }
    Console("key 0x70");
    Idle();
    const auto recorded = Recorded();
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(),
                            [](const ce::MSG& m) { return m.message == ce::WM_HOTKEY && m.wParam == 0x70; }));
}

// The check before Unlock() proves that the probe can see keys at all. Without it, the final false
// could also mean that nothing was being recorded.
TEST_F(LockDownTest, AfterHidingTheTaskbarShowsAndTheKeysNoLongerReachTheLockWindow) {
    StartLocked();
    RecordLockMessages();
    ASSERT_TRUE(KeysReachLockWindow());
    Unlock();
    EXPECT_TRUE(Visible(Taskbar()));
    EXPECT_EQ(GameInput(), 0u);
    EXPECT_EQ(Releases().size(), kCapturedKeys.size());
    EXPECT_FALSE(KeysReachLockWindow());
}

// A tap on row 10 is the exit gesture, so the program ends without passing through an unlock. The
// recording belongs to the fixture and can still be read after the window is gone. One release per
// key is expected, in the order of kCapturedKeys.
TEST_F(LockDownTest, EndingTheProgramWhileLockedGivesKeysAndTaskbarBack) {
    auto process = StartLocked();
    RecordLockMessages();
    Console("tap 120 10");
    EXPECT_EQ(WaitExit(*process), 0u);
    EXPECT_TRUE(Visible(Taskbar()));
    EXPECT_EQ(GameInput(), 0u);
    const auto releases = Releases();
    ASSERT_EQ(releases.size(), kCapturedKeys.size());
    for (std::size_t i = 0; i < releases.size(); ++i)
        EXPECT_EQ(releases[i].wParam, kCapturedKeys[i]);
}

// Captures are not counted in pairs: after two lock-downs a single unlock has to free every key
// and the game input.
TEST_F(LockDownTest, SecondCaptureWithoutReleaseKeepsTheKeysAndOneReleaseGivesThemBack) {
    StartLocked();
    RecordLockMessages();
    {
        // Another window comes in front of the locked screen, and a request shows the lock screen again.
        ce::Device::HostScope scope(device());
        // The lock window must lose the front first, because a show request while it is in front
        // starts no new lock-down.
        ce::SetForegroundWindow(ce::FindWindow(u"DesktopExplorerWindow", u"Desktop"));
    }
    Send(travona::LSM_SHOW);
    Step();
    const auto recorded = Recorded();
    // Recording began after the first lock-down, so one full set of captures here is the second
    // lock-down's alone.
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                            [](const ce::MSG& m) {
                                return m.message == kKeyCaptureMessage && m.lParam == kKeyCapturedParam;
                            }),
              static_cast<std::ptrdiff_t>(kCapturedKeys.size()));
    EXPECT_TRUE(KeysReachLockWindow());
    Unlock();
    EXPECT_EQ(GameInput(), 0u);
    EXPECT_FALSE(KeysReachLockWindow());
}

// Taskwarden starts before the lock screen, so it is the window that comes back to the front on
// unlock. Key 0x70, which reaches the lock window as a hot key while locked, must now act on that
// program's own bar.
TEST_F(LockDownTest, AfterAnUnlockTheLeftSoftKeyPressesTheFrontProgramsBar) {
    Start(u"\\Program Files\\Travona\\Taskwarden.exe");
    Idle();
    StartLocked();
    Unlock();
    ce::HWND home;
    {
        ce::Device::HostScope scope(device());
        home = ce::FindWindow(u"Dialog", u"Taskwarden");
    }
    ASSERT_TRUE(home);
    ASSERT_EQ(Foreground(), home);
    Console("key 0x70");
    Idle();
    ce::HWND sheet;
    {
        ce::Device::HostScope scope(device());
        sheet = ce::FindWindow(u"Dialog", u"KaloOption");
    }
    ASSERT_TRUE(sheet) << "Home's \"Settings\" opens the settings sheet";
    EXPECT_TRUE(Visible(sheet));
}

} // namespace
} // namespace lockveil::testing
