// Incoming calls on the lock screen, with the phone's own phone program running beside it: the call
// panel and its caller, Answer and Ignore with their pressed feedback and log lines, the take-over
// that keeps the phone's window from covering the lock screen, and what the lock screen does when
// the call ends. The calls ring and end on the console, as a script rings them.

#include "tests/lock/PanelFixture.h"

#include "device/stock/PhoneProgram.h"
#include "lock/CallMonitor.h"
#include "lock/CallPanel.h"
#include "lock/LockMessages.h"
#include "shared/LockContract.h"

#include "platform/gdi/Gdi.h"
#include "platform/registry/RegistryApi.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace lockveil::testing {
namespace {

using namespace panels;

// The lock screen waits this long after a call is offered before it draws the call panel.
constexpr std::uint64_t kCallPanelWait = 400;

class CallPanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        StartPhone();
    }
    // A call from "Ann Lee" rings on the locked phone and the call panel is up.
    void RingWhileLocked() {
        StartLocked();
        Console("call 5550100 \"Ann Lee\"");
        Step(kCallPanelWait);
    }
    bool CallPanelShown() { return Pixel(kCallPanelBox.left + 1, kCallPanelBox.top + 1) == kCallPanel; }
};

TEST_F(CallPanelTest, ACallOnTheLockedPhoneShowsTheCallerOnTheCallPanel) {
    RingWhileLocked();
    EXPECT_TRUE(LockShown());
    EXPECT_TRUE(CallPanelShown());
    EXPECT_EQ(Pixel(Centre(kAnswerBox).x, Centre(kAnswerBox).y), kAnswer);
    EXPECT_EQ(Pixel(Centre(kIgnoreBox).x, Centre(kIgnoreBox).y), kIgnore);
    EXPECT_EQ(Region(kCallerBox),
              ExpectedText(u"Ann Lee\r\n5550100", kCallerBox, kCallPanel, -kCallerFont, ce::FW_BOLD,
                           ce::DT_CENTER | ce::DT_WORDBREAK | ce::DT_NOPREFIX));
    // Portrait screens keep the slider under the call panel.
    EXPECT_EQ(Pixel(skin::kSlideBar.left + skin::kKnobWidth / 2, skin::kSlideBar.top + 20), skin::kKnob);
}

TEST_F(CallPanelTest, ThePhonesWindowCannotCoverTheLockScreenWhileTheCallRings) {
    RingWhileLocked();
    for (int attempt = 0; attempt < 3; ++attempt) {
        Step(travona::stock::kComeForwardPeriod);
        EXPECT_EQ(Foreground(), LockWindow());
        EXPECT_FALSE(Visible(PhoneCallWindow()));
        EXPECT_TRUE(CallPanelShown());
    }
}

TEST_F(CallPanelTest, UnlockedThePhonesWindowComesForwardAndTheLockScreenStaysAwayUntilTheCallEnds) {
    StartLocked();
    Unlock();
    Console("call 5550100");
    Idle();
    EXPECT_EQ(Foreground(), PhoneCallWindow());
    // The call that came while the phone was unlocked keeps every trigger from locking it.
    Send(travona::LSM_SHOW);
    Step();
    EXPECT_FALSE(LockShown());
    Console("hangup");
    Step();
    EXPECT_FALSE(LockShown());
    EXPECT_FALSE(Visible(PhoneCallWindow()));
    // The suppression went with the call.
    Send(travona::LSM_SHOW);
    Step();
    EXPECT_TRUE(LockShown());
}

TEST_F(CallPanelTest, AnsweringHidesTheLockScreenConnectsTheCallAndTheLockScreenReturnsWhenItEnds) {
    RingWhileLocked();
    Tap(Centre(kAnswerBox));
    EXPECT_FALSE(LockShown());
    EXPECT_EQ(CallState(), "connected");
    EXPECT_EQ(Foreground(), PhoneCallWindow()) << "the phone's window is its own again";
    EXPECT_NE(Log().find("AnswerDraw"), std::string::npos);
    Console("hangup");
    Step();
    Step();
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(Foreground(), LockWindow());
    EXPECT_FALSE(CallPanelShown());
    EXPECT_EQ(Pixel(skin::kHour1.left + 1, skin::kHour1.top + 1), skin::Digit(1))
        << "the clock is back: 10:00";
}

TEST_F(CallPanelTest, IgnoringSilencesThePhoneAndTheCallPanelKeepsTheCallerUntilTheCallEnds) {
    RingWhileLocked();
    Tap(Centre(kIgnoreBox));
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(CallState(), "ringing");
    EXPECT_NE(Log().find("IgnorgeDraw"), std::string::npos);
    Step(3 * travona::stock::kComeForwardPeriod);
    EXPECT_TRUE(CallPanelShown());
    EXPECT_EQ(Foreground(), LockWindow());
    EXPECT_EQ(Region(kCallerBox),
              ExpectedText(u"Ann Lee\r\n5550100", kCallerBox, kCallPanel, -kCallerFont, ce::FW_BOLD,
                           ce::DT_CENTER | ce::DT_WORDBREAK | ce::DT_NOPREFIX));
    Console("hangup");
    Step();
    EXPECT_TRUE(LockShown());
    EXPECT_FALSE(CallPanelShown());
}

// Talk and End on the locked phone reach the phone program while a call rings; the panel does not
// stay offering Answer for a call that is connected, however it was answered.
TEST_F(CallPanelTest, TalkOrAnAnswerElsewhereConnectsTheCallAndTheLockScreenStepsAsideUntilItEnds) {
    const std::vector<std::function<void()>> answers = {
        [&] { Console("key 0x72"); },
        [&] { Console("answer"); },
        [&] {
            // The phone program's own Answer, as its window would take it.
            ce::Device::HostScope scope(device());
            ce::SendMessage(ce::GetWindow(PhoneCallWindow(), ce::GW_CHILD), ce::WM_COMMAND,
                            travona::stock::kAnswerCommand, 0);
        },
    };
    StartLocked();
    for (std::size_t way = 0; way < answers.size(); ++way) {
        SCOPED_TRACE(way);
        Console("call 5550100 \"Ann Lee\"");
        Step(kCallPanelWait);
        ASSERT_TRUE(CallPanelShown());
        answers[way]();
        Idle();
        EXPECT_EQ(CallState(), "connected");
        EXPECT_FALSE(LockShown());
        EXPECT_TRUE(Visible(PhoneCallWindow())) << "the connected call shows in the phone program";
        EXPECT_EQ(Foreground(), PhoneCallWindow());
        Console("hangup");
        Step();
        Step();
        EXPECT_TRUE(LockShown());
        EXPECT_FALSE(CallPanelShown());
    }
}

// The phone program brings its connected call forward on its own thread while the lock screen steps
// aside for that call on its own. Here the two are made to overlap: the lock screen hears of the
// connected call only once the activation has begun, and the activation reaches the lock screen's
// procedure only once the lock screen has hidden and given the window back. It must not put the lock
// screen back over the call.
TEST_F(CallPanelTest, AnActivationOvertakenByTheLockScreenSteppingAsideLeavesTheCallInFront) {
    StartLocked();
    Console("call 5550100 \"Ann Lee\"");
    Step(kCallPanelWait);
    ASSERT_TRUE(CallPanelShown());
    const ce::HWND lockWindow = LockWindow();
    const ce::HWND callWindow = PhoneCallWindow();
    const auto activating = std::make_shared<std::atomic<bool>>(false);
    // Each side waits, on its own thread, for the other's step; a bound keeps a fault from hanging.
    const auto waitUntil = [](const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    };
    {
        ce::Device::HostScope scope(device());
        const ce::WNDPROC lockScreens = ce::GetWindowProc(callWindow);
        ce::SetWindowLong(callWindow, ce::GWL_WNDPROC,
                          ce::WNDPROC([=](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
                              if (m == ce::WM_ACTIVATE && ce::LOWORD(w) != ce::WA_INACTIVE && !activating->exchange(true))
                                  waitUntil([&] { return !ce::IsWindowVisible(lockWindow); });
                              return ce::CallWindowProc(lockScreens, h, m, w, l);
                          }));
        const ce::WNDPROC lockOwn = ce::GetWindowProc(lockWindow);
        ce::SetWindowLong(lockWindow, ce::GWL_WNDPROC,
                          ce::WNDPROC([=](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
                              if (m == LSM_CALLCONNECTED)
                                  waitUntil([&] { return activating->load(); });
                              return ce::CallWindowProc(lockOwn, h, m, w, l);
                          }));
    }
    Console("answer");
    Idle();
    EXPECT_TRUE(activating->load()) << "the phone program brought its call forward";
    EXPECT_EQ(CallState(), "connected");
    EXPECT_FALSE(LockShown());
    EXPECT_TRUE(Visible(callWindow));
    EXPECT_EQ(Foreground(), callWindow);
}

TEST_F(CallPanelTest, EndOnTheLockedPhoneEndsTheRingingCall) {
    RingWhileLocked();
    Console("key 0x73");
    Idle();
    EXPECT_EQ(CallState(), "none");
    Step();
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(Foreground(), LockWindow());
    EXPECT_FALSE(CallPanelShown());
    // Without a call the buttons are the lock screen's again, and swallowed.
    Console("key 0x72");
    Idle();
    EXPECT_EQ(CallState(), "none");
    EXPECT_TRUE(LockShown());
}

TEST_F(CallPanelTest, ACallerNameOfThreeLinesLeavesTheNumberWhole) {
    StartLocked();
    const std::u16string number = u"+4915550100";
    Console("call +4915550100 \"Annabel Leonora Fitzgerald-Montgomery of Upper Wickham\"");
    Step(kCallPanelWait);
    ASSERT_TRUE(CallPanelShown());
    // Somewhere in the caller's box a whole line shows exactly the number, centred as the panel
    // draws it.
    ce::Surface line = ExpectedText(number, ce::RECT{kCallerBox.left, 0, kCallerBox.right, 19}, kCallPanel,
                                    -kCallerFont, ce::FW_BOLD, ce::DT_CENTER | ce::DT_NOPREFIX);
    bool whole = false;
    for (int top = kCallerBox.top; top + line.height() <= kCallerBox.bottom && !whole; ++top)
        whole = Region(ce::RECT{kCallerBox.left, top, kCallerBox.right, top + line.height()}) == line;
    EXPECT_TRUE(whole);
}

TEST(CallerText, TheLastLineIsTheNumber) {
    struct Case {
        std::u16string_view text;
        std::u16string_view name;
        std::u16string_view number;
    };
    for (const Case& c : {Case{u"Ann Lee\r\n5550100", u"Ann Lee", u"5550100"}, Case{u"5550100", u"", u"5550100"},
                          Case{u"Ann\r\nLee\r\n 5550100", u"Ann\r\nLee", u"5550100"}}) {
        const CallerLines lines = SplitCaller(c.text);
        EXPECT_EQ(lines.name, c.name);
        EXPECT_EQ(lines.number, c.number);
    }
}

TEST_F(CallPanelTest, APressDrawsTheButtonPressedAndTheReleaseActsOnce) {
    RingWhileLocked();
    const ce::POINT answer = Centre(kAnswerBox);
    Console("down " + std::to_string(answer.x) + " " + std::to_string(answer.y));
    Idle();
    EXPECT_EQ(Pixel(answer.x, answer.y), kAnswerPressed);
    EXPECT_TRUE(LockShown()) << "nothing happens before the release";
    EXPECT_EQ(CallState(), "ringing");
    Console("up " + std::to_string(answer.x) + " " + std::to_string(answer.y));
    Idle();
    EXPECT_EQ(CallState(), "connected");
    const std::string log = Log();
    EXPECT_EQ(log.find("AnswerDraw"), log.rfind("AnswerDraw"));
}

TEST_F(CallPanelTest, PressingTheKnobDuringACallDoesNotDragIt) {
    RingWhileLocked();
    Drag(skin::kTravel + 1);
    EXPECT_TRUE(LockShown());
    EXPECT_TRUE(CallPanelShown());
}

TEST_F(CallPanelTest, ThePhoneGetsItsWindowProcedureBackOnUnlock) {
    StartLocked();
    // While locked, the phone's window is taken over: showing it brings the lock window forward.
    {
        ce::Device::HostScope scope(device());
        ce::ShowWindow(PhoneCallWindow(), ce::SW_SHOW);
    }
    Idle();
    EXPECT_EQ(Foreground(), LockWindow());
    EXPECT_FALSE(Visible(PhoneCallWindow()));
    Unlock();
    {
        ce::Device::HostScope scope(device());
        ce::ShowWindow(PhoneCallWindow(), ce::SW_SHOW);
    }
    Idle();
    EXPECT_EQ(Foreground(), PhoneCallWindow());
}

TEST_F(CallPanelTest, APhoneProgramStartedAnewWhileLockedIsTakenOverAtTheNextLockDown) {
    StartLocked();
    for (const auto& process : device().Processes())
        if (process->exe_name() == u"cprog.exe") {
            device().TerminateProcess(*process, 1);
            ASSERT_TRUE(WaitExit(*process));
        }
    StartPhone();
    // The procedure remembered from the old window must not reach the new one.
    Unlock();
    Console("call 5550100");
    Idle();
    EXPECT_EQ(Foreground(), PhoneCallWindow());
    {
        // The new window's own procedure brings the new program's soft keys with it.
        ce::Device::HostScope scope(device());
        EXPECT_TRUE(ce::IsWindowVisible(ce::FindWindow(travona::stock::kSoftKeyClass, nullptr)));
    }
    Console("hangup");
    Idle();
    Send(travona::LSM_SHOW);
    Step();
    {
        ce::Device::HostScope scope(device());
        ce::ShowWindow(PhoneCallWindow(), ce::SW_SHOW);
    }
    Idle();
    EXPECT_EQ(Foreground(), LockWindow());
}

// Without the phone program there is no window to take over or to press.
class CallWithoutPhoneTest : public PanelFixture {};

TEST_F(CallWithoutPhoneTest, AnswerStillUnlocksButSendsNothing) {
    StartLocked();
    Console("call 5550100");
    Step(kCallPanelWait);
    ASSERT_EQ(Pixel(kCallPanelBox.left + 1, kCallPanelBox.top + 1), kCallPanel);
    EXPECT_EQ(Region(kCallerBox), ExpectedText(u"", kCallerBox, kCallPanel, -kCallerFont, ce::FW_BOLD,
                                               ce::DT_CENTER | ce::DT_WORDBREAK));
    Tap(Centre(kAnswerBox));
    EXPECT_FALSE(LockShown());
    EXPECT_EQ(CallState(), "ringing") << "nobody answered the call";
    Console("hangup");
    Step();
    Step();
    EXPECT_TRUE(LockShown());
}

TEST(CallerText, WhiteSpaceAtBothEndsGoes) {
    struct Case {
        std::u16string_view text;
        std::u16string_view trimmed;
    };
    for (const Case& c : {Case{u"  Ann\r\n", u"Ann"}, Case{u"\tAnn Lee\r\n5550100 ", u"Ann Lee\r\n5550100"},
                          Case{u" \r\n ", u""}, Case{u"", u""}, Case{u"5550100", u"5550100"}})
        EXPECT_EQ(TrimWhiteSpace(c.text), c.trimmed);
}

// The new-SMS notification's bit 8 of "Options", silenced while the phone is locked.
class NotificationOptionsTest : public PanelFixture {
protected:
    std::optional<ce::DWORD> Options() {
        return RegDword(ce::HKEY_CURRENT_USER, kSmsNotificationKey, kNotificationOptionsValue);
    }
    void SetOptions(ce::DWORD value) {
        SetRegDword(ce::HKEY_CURRENT_USER, kSmsNotificationKey, kNotificationOptionsValue, value);
    }
};

TEST_F(NotificationOptionsTest, LockDownClearsBit8AndUnlockGivesItBack) {
    SetOptions(9);
    StartLocked();
    EXPECT_EQ(Options(), 1u);
    Unlock();
    EXPECT_EQ(Options(), 9u);
}

TEST_F(NotificationOptionsTest, AMissingValueIsCreatedAsZeroOnUnlock) {
    {
        ce::Device::HostScope scope(device());
        ce::HKEY key;
        if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, kSmsNotificationKey, 0, 0, &key) == ce::ERROR_SUCCESS) {
            ce::RegDeleteValue(key, kNotificationOptionsValue);
            ce::RegCloseKey(key);
        }
    }
    StartLocked();
    EXPECT_FALSE(Options());
    Unlock();
    EXPECT_EQ(Options(), 0u);
}

TEST_F(NotificationOptionsTest, ASecondLockDownWhileLockedKeepsTheValueTheFirstOneFound) {
    SetOptions(11);
    StartLocked();
    // Another window takes the front while the lock screen shows, and a request shows it again.
    {
        ce::Device::HostScope scope(device());
        ce::SetForegroundWindow(ce::FindWindow(u"HHTaskBar", u""));
    }
    Send(travona::LSM_SHOW);
    Step();
    EXPECT_EQ(Options(), 3u);
    Unlock();
    EXPECT_EQ(Options(), 11u);
}

TEST_F(NotificationOptionsTest, AnUnlockWithoutALockDownLeavesTheValueAlone) {
    SetOptions(9);
    StartProgram();
    Step(); // shown, but the lock-down is still 50 ms away
    ASSERT_TRUE(LockShown());
    SetOptions(10);
    Drag(skin::kTravel + 1);
    ASSERT_FALSE(LockShown());
    EXPECT_EQ(Options(), 10u);
}

} // namespace
} // namespace lockveil::testing
