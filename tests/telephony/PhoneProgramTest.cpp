// The phone's own phone and messaging programs, as the suite finds and drives them: the phone's
// incoming-call window and its parts, how it comes forward when a call rings and what its commands
// do; messaging's record of how it was opened; and the weather line values of the Today item
// stand-in.

#include "tests/common/DeviceFixture.h"

#include "device/console/WeatherLineCommands.h"
#include "device/stock/MessagingProgram.h"
#include "device/stock/PhoneProgram.h"
#include "platform/services/telephony/TelephonyService.h"
#include "platform/user/Module.h"
#include "platform/user/User.h"
#include "shared/WeatherContract.h"

namespace {

using travona::stock::kPhoneCallClass;
using travona::stock::kPhoneCallTitle;

// The buffer starts zeroed, so a call that writes nothing yields an empty string, which matches
// none of the class names searched for here.
std::u16string ClassOf(ce::HWND hwnd) {
    char16_t name[64] = {};
    ce::GetClassName(hwnd, name, 64);
    return name;
}

// Text beyond 259 characters is cut, since the buffer also holds the terminator.
std::u16string TextOf(ce::HWND hwnd) {
    char16_t text[260] = {};
    ce::GetWindowText(hwnd, text, 260);
    return text;
}

// Depth first, each child's subtree before its next sibling.
ce::HWND FindDescendant(ce::HWND parent, const std::u16string& className) {
    // The parent itself is not tested, only what lies below it. A window with no children ends the
    // loop at once and gives the null handle.
    for (ce::HWND child = ce::GetWindow(parent, ce::GW_CHILD); child;
         child = ce::GetWindow(child, ce::GW_HWNDNEXT)) {
        if (ClassOf(child) == className)
            return child;
        if (ce::HWND found = FindDescendant(child, className))
            return found;
    }
    return ce::HWND{};
}

// Every test begins with the phone program started and settled. The window helpers open their own
// HostScope, so they work both outside a scope and inside one a test already holds. Tests close
// their own scope, often with an inner block, before they call Console, Idle or Advance; keep to
// that when adding steps.
class PhoneProgramTest : public travona::testing::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        Start(travona::stock::kPhoneExe);
        // Lets the program create its windows before a test looks for them.
        Idle();
    }

    // Looks the window up afresh on each call by class and title, so it is found while hidden too.
    ce::HWND CallWindow() {
        ce::Device::HostScope scope(device());
        return ce::FindWindow(kPhoneCallClass, kPhoneCallTitle);
    }
    bool CallWindowVisible() {
        ce::Device::HostScope scope(device());
        return ce::IsWindowVisible(ce::FindWindow(kPhoneCallClass, kPhoneCallTitle)) != ce::FALSE;
    }
    ce::HWND Foreground() {
        ce::Device::HostScope scope(device());
        return ce::GetForegroundWindow();
    }
    // Cuts the word after "call " out of the console's status text. With "call ringing\n" at
    // position 0 the newline is at 12, so 12 - 0 - 5 = 7 characters are taken: "ringing". Without
    // a closing newline the length is huge and substr stops at the end of the text. If "call "
    // does not occur, the result is empty, which equals none of the states the tests expect.
    std::string CallStatus() {
        const std::string status = Console("status");
        const auto at = status.find("call ");
        return at == std::string::npos ? std::string()
                                       : status.substr(at + 5, status.find('\n', at) - at - 5);
    }
    std::u16string CallerText() {
        ce::Device::HostScope scope(device());
        return TextOf(FindDescendant(CallWindow(), travona::stock::kCallerContactClass));
    }
    // What the lock screen does to press a soft key of the phone's call window.
    void PressPhoneButton(ce::WORD command) {
        ce::Device::HostScope scope(device());
        // The first child, not the call window itself, receives the soft keys' commands.
        const ce::HWND pane = ce::GetWindow(ce::FindWindow(kPhoneCallClass, kPhoneCallTitle), ce::GW_CHILD);
        // The soft key bar's handle travels as the lParam, where WM_COMMAND carries the control
        // that sent it.
        const auto bar =
            static_cast<ce::LPARAM>(ce::FindWindow(travona::stock::kSoftKeyClass, nullptr).value);
        // SendMessage returns only once the pane has handled the message, so press (1), command
        // and release (0) arrive strictly in that order. The command is a WORD, which leaves the
        // upper half of wParam, the notification code, at zero.
        ce::SendMessage(pane, travona::stock::kSoftKeyPressMessage, 1, bar);
        ce::SendMessage(pane, ce::WM_COMMAND, command, bar);
        ce::SendMessage(pane, travona::stock::kSoftKeyPressMessage, 0, bar);
    }
};

TEST_F(PhoneProgramTest, TheCallWindowWaitsHiddenWithItsContactControlAndSoftKeys) {
    ce::Device::HostScope scope(device());
    const ce::HWND call = ce::FindWindow(kPhoneCallClass, kPhoneCallTitle);
    // Fatal, because every later check needs a real window.
    ASSERT_TRUE(call);
    EXPECT_FALSE(ce::IsWindowVisible(call));
    const std::u16string title = TextOf(call);
    EXPECT_NE(title.find(u"Phone"), std::u16string::npos);
    EXPECT_NE(title.find(u"Incoming"), std::u16string::npos);
    EXPECT_TRUE(FindDescendant(call, travona::stock::kCallerContactClass));
    // The contact control lies below the first child, which takes the soft keys' commands.
    EXPECT_NE(ce::GetWindow(call, ce::GW_CHILD), FindDescendant(call, travona::stock::kCallerContactClass));
    const ce::HWND keys = ce::FindWindow(travona::stock::kSoftKeyClass, nullptr);
    ASSERT_TRUE(keys);
    // No parent or owner: the bar is a top-level window of its own, which is why FindWindow can
    // reach it and why a search below the call window is not used for it.
    EXPECT_FALSE(ce::GetParent(keys));
}

TEST_F(PhoneProgramTest, ARingingCallComesToTheFrontWithTheCaller) {
    // The quotes keep a name with a space together as one argument.
    Console("call 5550100 \"Ann Lee\"");
    Idle();
    EXPECT_TRUE(CallWindowVisible());
    EXPECT_EQ(Foreground(), CallWindow());
    ce::Device::HostScope scope(device());
    // Name first, then the number on a second line.
    EXPECT_EQ(TextOf(FindDescendant(CallWindow(), travona::stock::kCallerContactClass)),
              u"Ann Lee\r\n5550100");
    EXPECT_TRUE(ce::IsWindowVisible(ce::FindWindow(travona::stock::kSoftKeyClass, nullptr)));
}

TEST_F(PhoneProgramTest, AnUnknownCallerShowsTheNumberAlone) {
    Console("call 5550100");
    Idle();
    ce::Device::HostScope scope(device());
    // With no name there is no empty first line either; the number is the whole text.
    EXPECT_EQ(TextOf(FindDescendant(CallWindow(), travona::stock::kCallerContactClass)), u"5550100");
}

TEST_F(PhoneProgramTest, WhileItRingsTheCallWindowKeepsComingBack) {
    Console("call 5550100");
    Idle();
    {
        ce::Device::HostScope scope(device());
        // Hidden and shrunk to nothing, so that coming back has to restore both visibility and
        // size.
        ce::ShowWindow(CallWindow(), ce::SW_HIDE);
        ce::MoveWindow(CallWindow(), 0, 0, 0, 0, ce::FALSE);
    }
    Idle();
    // Proves that the window really went away and that settling alone does not return it; what the
    // next checks see is therefore due to the period that passes.
    EXPECT_NE(Foreground(), CallWindow());
    Advance(travona::stock::kComeForwardPeriod);
    EXPECT_TRUE(CallWindowVisible());
    EXPECT_EQ(Foreground(), CallWindow());
    ce::Device::HostScope scope(device());
    ce::RECT rect;
    ce::GetWindowRect(CallWindow(), &rect);
    // IsWindowVisible looks at the visible style and not at the size, so a window left at 0 by 0
    // would pass the checks above.
    EXPECT_GT(rect.right - rect.left, 0);
    EXPECT_GT(rect.bottom - rect.top, 0);
}

TEST_F(PhoneProgramTest, AnsweringConnectsTheCallAndTheWindowStopsComingBack) {
    Console("call 5550100");
    Idle();
    PressPhoneButton(travona::stock::kAnswerCommand);
    Idle();
    EXPECT_EQ(CallStatus(), "connected");
    {
        ce::Device::HostScope scope(device());
        // Hidden by hand, since an answered call leaves its window showing. Only a repeat that was
        // still running could bring it back.
        ce::ShowWindow(CallWindow(), ce::SW_HIDE);
    }
    // Three periods give a repeat that had not stopped several chances to show itself.
    Advance(3 * travona::stock::kComeForwardPeriod);
    EXPECT_FALSE(CallWindowVisible());
    Console("hangup");
    Idle();
    EXPECT_EQ(CallStatus(), "none");
}

TEST_F(PhoneProgramTest, IgnoringStopsTheRingingAndTheCallStaysOfferedUntilTheCallerHangsUp) {
    Console("call 5550100");
    Idle();
    PressPhoneButton(travona::stock::kIgnoreCommand);
    Idle();
    EXPECT_FALSE(CallWindowVisible());
    // Ignoring does not end the call: its state stays "ringing" and only the silenced flag tells
    // it from one that still sounds. Hence both are checked.
    EXPECT_EQ(CallStatus(), "ringing");
    EXPECT_TRUE(device().service<ce::TelephonyService>().call().silenced);
    Advance(3 * travona::stock::kComeForwardPeriod);
    EXPECT_FALSE(CallWindowVisible());
    EXPECT_EQ(CallerText(), u"5550100") << "the caller stays while the call is offered";
    Console("hangup");
    Idle();
    EXPECT_EQ(CallStatus(), "none");
    // The caller's text goes with the call, not with the window, which was already hidden.
    EXPECT_EQ(CallerText(), u"");
}

// Talk and End reach the phone program whoever holds the buttons: the shell as it boots, or nobody
// once a lock screen has freed them from the shell (the phone program holds them during a call).
class CallKeysTest : public PhoneProgramTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is true for the run in which nobody holds the keys. The release has to follow
    // the base SetUp, because before the shell has taken the keys there is nothing to free.
    void SetUp() override {
        PhoneProgramTest::SetUp();
        if (GetParam()) {
            ce::Device::HostScope scope(device());
            for (ce::UINT key : {travona::stock::kTalkKey, travona::stock::kEndKey})
                ce::UnregisterFunc1(ce::MOD_WIN, key);
        }
    }
};

TEST_P(CallKeysTest, TalkAnswersAndEndEndsTheCall) {
    // One console command and the call state expected once the phone has settled after it.
    struct Step {
        const char* command;
        const char* state;
    };
    // Talk without a call does nothing; End ends a ringing call as well as a connected one.
    for (const Step& step : {Step{"key 0x72", "none"}, Step{"call 5550100", "ringing"}, Step{"key 0x72", "connected"},
                             Step{"key 0x72", "connected"}, Step{"key 0x73", "none"}, Step{"call 5550100", "ringing"},
                             Step{"key 0x73", "none"}, Step{"key 0x73", "none"}}) {
        // Names the command in a failure message, though key commands repeat, so the expected
        // state helps to tell the steps apart.
        SCOPED_TRACE(step.command);
        {
            // The user is in another program meanwhile: the keys do not depend on where the focus is.
            ce::Device::HostScope scope(device());
            // Repeated before every step, because a ringing call brings the phone's window forward
            // and would otherwise leave it in front for the next key. The steps share one device
            // and each starts from the state the last one left, so their order matters: the second
            // 0x72 in a row, for instance, checks that Talk leaves a connected call connected.
            ce::SetForegroundWindow(ce::FindWindow(u"DesktopExplorerWindow", u"Desktop"));
        }
        Console(step.command);
        Idle();
        EXPECT_EQ(CallStatus(), step.state);
    }
    EXPECT_FALSE(CallWindowVisible());
}

// The parameter becomes a readable suffix, "Shell" for false and "Freed" for true.
INSTANTIATE_TEST_SUITE_P(Holders, CallKeysTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Freed" : "Shell"; });

TEST_F(PhoneProgramTest, TheCallerHangingUpPutsTheWindowAway) {
    Console("call 5550100 Ann");
    Idle();
    Console("hangup");
    Idle();
    EXPECT_FALSE(CallWindowVisible());
    ce::Device::HostScope scope(device());
    // The window is only hidden and can still be found, so its cleared text can be read.
    EXPECT_EQ(TextOf(FindDescendant(CallWindow(), travona::stock::kCallerContactClass)), u"");
}

TEST_F(PhoneProgramTest, AnswerOnTheConsoleShowsTheConnectedCall) {
    Console("call 5550100");
    Idle();
    // Answers without a soft key, so the program has to follow a change of the call that it did
    // not make itself.
    Console("answer");
    Idle();
    EXPECT_TRUE(CallWindowVisible());
    EXPECT_EQ(Foreground(), CallWindow());
}

TEST_F(PhoneProgramTest, ASecondStartLeavesTheFirstAloneAndEnds) {
    auto second = Start(travona::stock::kPhoneExe);
    ASSERT_TRUE(second);
    // The second instance ends by itself with code 0 and does not stay running beside the first.
    EXPECT_EQ(WaitExit(*second), 0u);
    const std::string listing = Console("windows");
    int windows = 0;
    // The spaces on both sides make the class name match as a whole word, so a longer name
    // containing it is not counted. Each search resumes one character past the last match.
    for (auto at = listing.find(" PhoneCallWindow "); at != std::string::npos;
         at = listing.find(" PhoneCallWindow ", at + 1))
        ++windows;
    EXPECT_EQ(windows, 1);
}

class MessagingProgramTest : public travona::testing::DeviceFixture {};

TEST_F(MessagingProgramTest, EveryStartRecordsItsCommandLineExactly) {
    // The leading space and the quotes are part of what must be kept: a record that trimmed or
    // parsed the line would differ.
    const std::u16string inbox = u" -service \"SMS\" -open \"inbox\"";
    Start(travona::stock::kMessagingExe, inbox);
    Idle();
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, travona::stock::kMessagingRecordKey,
                        travona::stock::kMessagingCommandLineValue),
              inbox);
    {
        ce::Device::HostScope scope(device());
        const ce::HWND window = ce::FindWindow(travona::stock::kMessagingClass, nullptr);
        EXPECT_TRUE(ce::IsWindowVisible(window));
        EXPECT_EQ(ce::GetForegroundWindow(), window);
    }
    // A start while the first instance still runs ends with code 0, yet it is recorded as well:
    // its command line replaces the earlier one and the count of starts reaches 2.
    auto second = Start(travona::stock::kMessagingExe, u"");
    ASSERT_TRUE(second);
    EXPECT_EQ(WaitExit(*second), 0u);
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, travona::stock::kMessagingRecordKey,
                        travona::stock::kMessagingCommandLineValue),
              u"");
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, travona::stock::kMessagingRecordKey,
                       travona::stock::kMessagingStartsValue),
              2u);
}

class WeatherLineValues : public travona::testing::DeviceFixture {
protected:
    // An absent value comes back as an empty optional, which keeps it apart from a stored 0.
    std::optional<ce::DWORD> Value(const char16_t* name) {
        return RegDword(ce::HKEY_CURRENT_USER, travona::kLumideskWeatherKey, name);
    }
};

TEST_F(WeatherLineValues, TheWeatherCommandWritesSignedValues) {
    Console("weather 7 -3 0x2");
    EXPECT_EQ(Value(travona::kIdIconValue), 7u);
    // The registry holds unsigned 32-bit values, so -3 is stored as 0xFFFFFFFD. The third argument
    // shows that hexadecimal is read as well.
    EXPECT_EQ(Value(travona::kMinValue), static_cast<ce::DWORD>(-3));
    EXPECT_EQ(Value(travona::kMaxValue), 2u);
    Console("weather -1 0 0");
    EXPECT_EQ(Value(travona::kIdIconValue), 0xFFFFFFFFu);
}

TEST_F(WeatherLineValues, AWrongWeatherCommandFailsAndWritesNothing) {
    // Provisioning seeds the weather line; this phone starts without it, so a write would show.
    Console("reg delete HKCU \"Software\\Halvora\\Travona\\Lumidesk\\Weather\"");
    // Too few arguments, too many, a word that is no number, then two range errors: 4294967296 is
    // 2^32 and does not fit in 32 bits, and 2147483648 is one above the largest signed value. In
    // the fifth case the bad number comes last, so a command that wrote while it parsed would
    // leave the first two values behind.
    for (const travona::Console::Args& args :
         std::vector<travona::Console::Args>{{"weather"},
                                             {"weather", "1", "2"},
                                             {"weather", "1", "2", "3", "4"},
                                             {"weather", "x", "2", "3"},
                                             {"weather", "1", "2", "4294967296"},
                                             {"weather", "2147483648", "1", "2"}}) {
        // Executed directly instead of through the fixture's Console, because the test needs the
        // result's ok flag and its text.
        travona::Console console(phone());
        const travona::ConsoleResult result = console.Execute(args);
        EXPECT_FALSE(result.ok) << args.size();
        EXPECT_FALSE(result.text.empty());
    }
    // Checked once after all the cases, so a write by any of them would show.
    EXPECT_FALSE(Value(travona::kIdIconValue));
    EXPECT_FALSE(Value(travona::kMinValue));
}

TEST_F(WeatherLineValues, StockValuesFillOnlyWhatIsMissing) {
    // A value already present must survive the seeding below, so 5 is expected back.
    SetRegDword(ce::HKEY_CURRENT_USER, travona::kLumideskWeatherKey, travona::kMinValue, 5);
    {
        ce::Device::HostScope scope(device());
        travona::SeedWeatherLine(device());
    }
    EXPECT_EQ(Value(travona::kIdIconValue), static_cast<ce::DWORD>(travona::kStockWeatherIcon));
    EXPECT_EQ(Value(travona::kMinValue), 5u);
    EXPECT_EQ(Value(travona::kMaxValue), static_cast<ce::DWORD>(travona::kStockWeatherMax));
}

} // namespace
