// The lock window's life: one instance, its handle in the registry, showing on start, on request and
// on power transitions, the exit gesture, and the first paint after waking.

#include "tests/lock/LockFixture.h"

#include "lock/LockMessages.h"
#include "shared/LockContract.h"

#include "platform/user/WindowLock.h"

#include <algorithm>

namespace lockveil::testing {
namespace {

// With 0x00030003 in lParam, this message is what KeyCaptures() counts as the taking of one key.
constexpr ce::UINT kKeyCapture = 0x593;

// Adds registry settings and two counters to the fixture. SetSetting is called ahead of
// StartLocked in these tests, so the program finds the value from its start.
class LockLifecycle : public LockFixture {
protected:
    void SetSetting(const char16_t* name, ce::DWORD value) {
        SetRegDword(ce::HKEY_CURRENT_USER, travona::kLockveilKey, name, value);
    }
    // Walks the whole list of top-level windows under the window lock. FindWindow stops at its
    // first match, so it could not tell one lock window from two.
    int LockWindowCount() {
        ce::Device::HostScope scope(device());
        ce::WindowLock lock(device());
        const ce::WindowState& wm = *lock;
        return static_cast<int>(
            std::count_if(wm.top_levels().begin(), wm.top_levels().end(), [&](ce::HWND h) {
                const ce::Window* w = wm.Find(h);
                return w && w->window_class->name == u"TravonaFrame128";
            }));
    }
    // Counts only what was recorded since RecordLockMessages(); captures made by an earlier
    // lock-down are not in the list.
    int KeyCaptures() {
        const auto recorded = Recorded();
        return static_cast<int>(std::count_if(recorded.begin(), recorded.end(), [](const ce::MSG& m) {
            return m.message == kKeyCapture && m.lParam == 0x00030003;
        }));
    }
};

// StartProgram() does not move the clock, so the waits add up exactly: after 49 ms the window is
// still hidden, and the one further millisecond makes 50 and shows it.
TEST_F(LockLifecycle, StartsHiddenStoresItsHandleAndShowsFiftyMillisecondsLater) {
    StartProgram();
    const ce::HWND window = LockWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, travona::kLockveilKey, u"HWND"), window.value);
    EXPECT_FALSE(LockShown());
    Advance(49);
    Idle();
    EXPECT_FALSE(LockShown());
    Step(1);
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(Foreground(), window);
    EXPECT_FALSE(Visible(Taskbar()));
}

// The second process has to end by itself with code 0 and leave one frame window, the first one's,
// in front.
TEST_F(LockLifecycle, SecondStartBringsTheFirstForwardAndEnds) {
    StartLocked();
    const ce::HWND first = LockWindow();
    auto second = Start(u"Lockveil.exe");
    ASSERT_TRUE(second);
    EXPECT_EQ(WaitExit(*second), 0u);
    EXPECT_EQ(LockWindowCount(), 1);
    EXPECT_EQ(Foreground(), first);
    EXPECT_TRUE(LockShown());
}

// Here the first instance is hidden when the second starts. The closing LSM_SHOW proves that the
// first still answers requests afterwards.
TEST_F(LockLifecycle, SecondStartWhileUnlockedLeavesTheFirstAbleToShowAgain) {
    StartLocked();
    Unlock();
    auto second = Start(u"Lockveil.exe");
    ASSERT_TRUE(second);
    EXPECT_EQ(WaitExit(*second), 0u);
    EXPECT_EQ(LockWindowCount(), 1);
    Send(LSM_SHOW);
    EXPECT_TRUE(LockShown());
}

// StartLocked() only lets the two timer steps pass and checks nothing itself, so it also serves
// here, where the screen has to stay hidden.
TEST_F(LockLifecycle, PromptAfterStartUpOffKeepsTheLockScreenHiddenUntilAsked) {
    SetSetting(travona::kPromptAfterStartUpValue, 0);
    StartLocked();
    EXPECT_FALSE(LockShown());
    Send(LSM_SHOW);
    EXPECT_TRUE(LockShown());
}

// The recorder goes in after the first lock-down is complete. A capture or a TIMER_LOCKDOWN tick
// in the list could therefore only come from the request.
TEST_F(LockLifecycle, ShowRequestWhileInFrontChangesNothing) {
    StartLocked();
    RecordLockMessages();
    Send(LSM_SHOW);
    Step();
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(KeyCaptures(), 0);
    const auto recorded = Recorded();
    EXPECT_TRUE(std::none_of(recorded.begin(), recorded.end(), [](const ce::MSG& m) {
        return m.message == ce::WM_TIMER && m.wParam == TIMER_LOCKDOWN;
    }));
}

// Showing and locking down are two stages. Right after the request the window is visible with no
// key captured; the 16 captures come only once Step() lets the timer run out.
TEST_F(LockLifecycle, ShowRequestWhileHiddenShowsAndLocksDown) {
    StartLocked();
    Unlock();
    RecordLockMessages();
    Send(LSM_SHOW);
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(KeyCaptures(), 0);
    Step();
    EXPECT_EQ(KeyCaptures(), 16);
}

// A console command that reports a power transition, and whether the hidden lock screen has to
// show for it.
struct TransitionCase {
    const char* command;
    bool shows;
};

class LockPowerTransitions : public LockLifecycle, public ::testing::WithParamInterface<TransitionCase> {};

// Both prompt settings are on and the screen is unlocked first, so the outcome depends on the
// transition alone.
TEST_P(LockPowerTransitions, ShowOnlyForTheExactFlagWords) {
    SetSetting(travona::kPromptAfterWakeUpValue, 1);
    SetSetting(travona::kPromptIfBacklightOffValue, 1);
    StartLocked();
    Unlock();
    Console(GetParam().command);
    Idle();
    EXPECT_EQ(LockShown(), GetParam().shows) << GetParam().command;
}

// Several cases differ from a showing one by a single bit: 0x00200000 shows, 0x00210000 and
// 0x00200001 do not. The state's name counts too: 0x10010000 shows with "backlightoff" but not
// with "on".
INSTANTIATE_TEST_SUITE_P(Flags, LockPowerTransitions,
                         ::testing::Values(TransitionCase{"power 0x00200000 suspend", true},
                                           TransitionCase{"power 0x00210000 suspend", false},
                                           TransitionCase{"power 0x00200001 suspend", false},
                                           TransitionCase{"power 0x00400000 unattended", true},
                                           TransitionCase{"power 0x10000000 password", true},
                                           TransitionCase{"power 0x10010000 backlightoff", true},
                                           TransitionCase{"power 0x12010000 backlightoff", true},
                                           TransitionCase{"power 0x10010000 on", false},
                                           TransitionCase{"power 0x10010001 backlightoff", false},
                                           TransitionCase{"power 0x00010000 on", false}));

// The wake-up setting is not written here at all, while the backlight one holds a value that is
// neither 0 nor 1; both have to count as off.
TEST_F(LockLifecycle, WithoutTheSettingsNoTransitionShows) {
    SetSetting(travona::kPromptIfBacklightOffValue, 2); // on only when exactly 1
    StartLocked();
    Unlock();
    for (const char* command : {"power 0x00200000 suspend", "power 0x10010000 backlightoff"}) {
        Console(command);
        Idle();
        EXPECT_FALSE(LockShown()) << command;
    }
}

// The charge falls from 100 to 30 while the screen is hidden, so the last picture drawn and the
// true state differ at one bar. That difference tells an old picture from a fresh one.
TEST_F(LockLifecycle, WakingPresentsTheLastPictureFirstAndRepaintsAtLockDown) {
    SetSetting(travona::kPromptAfterWakeUpValue, 1);
    StartLocked();
    Console("battery 100");
    Idle();
    Unlock();
    // Each bar takes its width plus one pixel of gap. Five such steps back from the right edge
    // reach the fifth bar, and 2 more land inside it; it is lit at 100 and dark at 30.
    const int lastBar = skin::kBattery.right - 5 * (skin::kBatteryBarWidth + 1) + 2;
    Console("battery 30");
    Idle();
    Console("power 0x00200000 suspend");
    Idle();
    ASSERT_TRUE(LockShown());
    EXPECT_EQ(Pixel(lastBar, 35), skin::kBatteryBar) << "the picture of before the suspend";
    Step();
    EXPECT_EQ(Pixel(lastBar, 35), skin::kBatteryFrame) << "the full repaint of lock-down";
}

// Rows count from 0, so the top twenty-six are 0 to 25. A tap on row 26 leaves the program running
// and locked; one on row 25 ends it with code 0 and its window goes.
TEST_F(LockLifecycle, PressInTheTopTwentySixRowsEndsTheProgram) {
    auto process = StartLocked();
    Console("tap 120 26");
    Idle();
    EXPECT_FALSE(device().HasEnded(*process));
    EXPECT_TRUE(LockShown());
    Console("tap 120 25");
    EXPECT_EQ(WaitExit(*process), 0u);
    EXPECT_FALSE(LockWindow());
}

} // namespace
} // namespace lockveil::testing
