// The hard-button dialog on the phone's own buttons: what a press shows, the latch while a button is
// held, the icon an "Icon" value names, and what "Done", "Reset" and "Cancel" leave the buttons doing.

#include "tests/tasks/BoxFixture.h"

#include "device/stock/StartRecord.h"
#include "tasks/ButtonAssignment.h"
#include "tasks/TaskwardenIds.h"

#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"

namespace taskwarden::testing {
namespace {

// Runs the hard-button dialog in a process of its own, feeds it key events and checks what it
// draws, what it leaves in the registry and the code it exits with. The tests read the dialog from
// the screen: WarningInk counts pixels of the warning's colour, and IconChange compares shots
// around one key event. After a press, the left soft key changes the button's registry values and
// ends with 1; Cancel leaves them and ends with 2. Start counts then show which program the button
// starts once the dialog has closed.
constexpr ce::COLORREF kWarningRed = ce::RGB(245, 24, 155);
constexpr const char16_t* kSnapgrab = u"\\Program Files\\Travona\\Snapgrab.exe";

class HardButtonTest : public BoxFixture {
protected:
    std::u16string Key(const char16_t* name) { return std::u16string(kButtonKeysPath) + u"\\" + name; }
    // An absent value reads as (none), so it can be told from an empty one, which one test stores
    // on purpose.
    std::u16string Default(const char16_t* name) {
        return RegString(ce::HKEY_LOCAL_MACHINE, Key(name), u"Default").value_or(u"(none)");
    }
    // Counts add up over a test, and a program without a record counts 0, so the checks on the
    // calendar compare with a reading taken earlier.
    ce::DWORD Starts(const char16_t* record) {
        return RegDword(ce::HKEY_CURRENT_USER, travona::stock::StartRecordKey(record), travona::stock::kRecordStartsValue)
            .value_or(0);
    }
    // Down and up are sent apart so that a test can hold a button or repeat its key-down; the
    // device scope closes before Idle runs.
    void KeyAction(ce::UINT vk, ce::KeyAction action) {
        {
            ce::Device::HostScope scope(device());
            ce::InjectKey(device(), vk, action);
        }
        Idle();
    }
    void Press(ce::UINT vk) {
        KeyAction(vk, ce::KeyAction::Down);
        KeyAction(vk, ce::KeyAction::Up);
    }
    std::u16string LeftSoftKey() {
        const ce::HWND dialog = HardButtonWindow();
        ce::Device::HostScope scope(device());
        char16_t text[32] = {};
        ce::TBBUTTONINFO info;
        info.dwMask = ce::TBIF_TEXT;
        info.pszText = text;
        info.cchText = 32;
        ce::SendMessage(ce::SHFindMenuBar(dialog), ce::TB_GETBUTTONINFO, IDM_HARD_BUTTON_DONE,
                        reinterpret_cast<ce::LPARAM>(&info));
        return text;
    }
    // Pixels of the warning's colour anywhere in the dialog.
    int WarningInk() {
        const ce::RECT r = ScreenRect(HardButtonWindow());
        const ce::Surface screen = Shot();
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += screen.pixel(x, y) == kWarningRed ? 1 : 0;
        return count;
    }
    // The pixels a key action on `vk` changes above the warning: with the button's name left empty,
    // only its icon.
    int IconChange(ce::UINT vk, ce::KeyAction action) {
        // Takes a shot on either side of the key event, so a drawing that does not change counts
        // 0, and an icon that appears or disappears counts above 0.
        const ce::RECT r = ScreenRect(HardButtonWindow());
        const ce::Surface before = Shot();
        KeyAction(vk, action);
        const ce::Surface after = Shot();
        // r.bottom stands for no warning found. The outer loop's condition ends the search at the
        // first row with the colour, as the break leaves just the inner loop. The shot after the
        // event is searched because a first press is what brings the warning up.
        int warningTop = r.bottom;
        for (int y = r.top; y < r.bottom && warningTop == r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (after.pixel(x, y) == kWarningRed) {
                    warningTop = y;
                    break;
                }
        int count = 0;
        // The three units above the warning are left out too: with the warning at row 200 and a
        // scale of 1, row 196 is the last compared.
        for (int y = r.top; y < warningTop - 3 * scale(); ++y)
            for (int x = r.left; x < r.right; ++x)
                count += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        return count;
    }
};

TEST_F(HardButtonTest, AHeldButtonIsShownOnceUntilItsKeyUp) {
    SetRegString(ce::HKEY_LOCAL_MACHINE, Key(u"40C1"), u"Name", u"");
    auto process = ShowHardButtonDialog();
    ASSERT_TRUE(HardButtonWindow());
    EXPECT_EQ(WarningInk(), 0) << "no warning before a press";
    EXPECT_EQ(LeftSoftKey(), u"Done");

    // The button is read when it is shown: a held button that was shown again would lose its icon.
    EXPECT_GT(IconChange(0xC1, ce::KeyAction::Down), 0);
    EXPECT_GT(WarningInk(), 0);
    // Emptied while the button is held: had the repeat read the button again, the icon would go
    // and the count would rise above 0. The next real press does read it, and the icon goes then.
    SetRegString(ce::HKEY_LOCAL_MACHINE, Key(u"40C1"), u"Icon", u"");
    EXPECT_EQ(IconChange(0xC1, ce::KeyAction::Down), 0) << "the repeat is let through";
    EXPECT_EQ(IconChange(0xC1, ce::KeyAction::Up), 0) << "the key-up only clears the latch";
    EXPECT_GT(IconChange(0xC1, ce::KeyAction::Down), 0) << "the next press shows the button again, now without";
    KeyAction(0xC1, ce::KeyAction::Up);
    Console("key 0x70"); // Done
    EXPECT_EQ(WaitExit(*process), 1u);
    EXPECT_EQ(Default(u"40C1"), kSnapgrab);
}

TEST_F(HardButtonTest, TheWarningShowsForAnyButtonAndAFurtherPressShowsTheNext) {
    SetRegString(ce::HKEY_LOCAL_MACHINE, Key(u"40C2"), u"Default", u"");
    auto process = ShowHardButtonDialog();
    Press(0xC2);
    EXPECT_GT(WarningInk(), 0) << "a button that starts nothing is warned of too";
    Press(0xC4);
    Console("key 0x70");
    EXPECT_EQ(WaitExit(*process), 1u);
    EXPECT_EQ(Default(u"40C4"), kSnapgrab) << "the last press counts";
    EXPECT_EQ(Default(u"40C2"), u"");
}

TEST_F(HardButtonTest, KeysBeyondTheApplicationButtonsTakeNoOtherKey) {
    // Twenty keys in all: the sixteenth would be given the key after the last application button.
    for (int k = 0; k < 15; ++k)
        SetRegString(ce::HKEY_LOCAL_MACHINE, Key((u"9" + std::u16string(1, static_cast<char16_t>(u'A' + k))).c_str()),
                     u"Name", u"extra");
    auto process = ShowHardButtonDialog();
    // Keys are counted from 0xC1: the fifteenth is 0xC1 + 14 = 0xCF, and a sixteenth would be
    // 0xD0.
    Press(0xCF);
    EXPECT_GT(WarningInk(), 0) << "the fifteenth key is a button";
    Console("key 0x71");
    EXPECT_EQ(WaitExit(*process), 2u);
    // A fresh dialog is needed, as the warning from the press before would still count as ink.
    process = ShowHardButtonDialog();
    Press(0xD0);
    EXPECT_EQ(WarningInk(), 0) << "the key after it is not the dialog's";
    Console("key 0x71");
    EXPECT_EQ(WaitExit(*process), 2u);
}

TEST_F(HardButtonTest, TheIconValueNamesTheIcon) {
    struct Case {
        const char16_t* value;
        bool icon;
    } cases[] = {
        {u"\\Windows\\shellres.dll,-8201", true},
        {u"\"\\Windows\\shellres.dll, -8202\"", true},
        {u"\\Windows\\shellres.dll,-9999", true}, // the shell's stand-in
        {u"\\Windows\\shellres.dll", false},      // no comma: an empty file name
        {u"\\Windows\\missing.dll,-8201", false},
        {u"\\Program Files\\Travona\\Snapgrab.exe,0", true},
        {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value, c.value + std::char_traits<char16_t>::length(c.value)));
        SetRegString(ce::HKEY_LOCAL_MACHINE, Key(u"40C1"), u"Icon", c.value);
        SetRegString(ce::HKEY_LOCAL_MACHINE, Key(u"40C1"), u"Name", u"");
        // Started anew for each value, so that the shot before the press has no icon in it.
        auto process = ShowHardButtonDialog();
        EXPECT_EQ(IconChange(0xC1, ce::KeyAction::Down) > 0, c.icon);
        KeyAction(0xC1, ce::KeyAction::Up);
        Console("key 0x71"); // Cancel
        EXPECT_EQ(WaitExit(*process), 2u);
    }
}

TEST_F(HardButtonTest, DoneGivesTheButtonToSnapgrabAndResetGivesItBack) {
    // Read before Done overwrites it; Reset must bring back this very value.
    const std::u16string calendar = Default(u"40C2");
    auto process = ShowHardButtonDialog();
    Press(0xC2);
    Console("key 0x70");
    ASSERT_EQ(WaitExit(*process), 1u);
    EXPECT_EQ(Default(u"40C2"), kSnapgrab);
    EXPECT_EQ(RegString(ce::HKEY_LOCAL_MACHINE, Key(u"40C2"), u"Name"), u"Screen Capture");

    const ce::DWORD calendarStarts = Starts(u"poutlook");
    Console("key 0xC2");
    Idle();
    EXPECT_EQ(Starts(u"snapgrab"), 1u) << "the button starts Snapgrab";
    EXPECT_EQ(Starts(u"poutlook"), calendarStarts);

    // The same button in the dialog again: it starts the program already, so the left key resets it.
    process = ShowHardButtonDialog();
    Press(0xC2);
    // The label changes but not the key or the exit code: 0x70 gives the button to Snapgrab on
    // Done and back on Reset, and both end with 1.
    EXPECT_EQ(LeftSoftKey(), u"Reset");
    Console("key 0x70");
    ASSERT_EQ(WaitExit(*process), 1u);
    EXPECT_EQ(Default(u"40C2"), calendar);
    EXPECT_EQ(RegString(ce::HKEY_LOCAL_MACHINE, Key(u"40C2"), u"Name"), u"Calendar");
    Console("key 0xC2");
    Idle();
    // Still the one start from before, so the press after Reset went to the calendar alone.
    EXPECT_EQ(Starts(u"snapgrab"), 1u);
    EXPECT_EQ(Starts(u"poutlook"), calendarStarts + 1);
}

TEST_F(HardButtonTest, NothingIsStoredWithoutAPressOrOnCancel) {
    struct Case {
        const char* what;
        bool press;
        const char* softKey;
        ce::DWORD result;
    } cases[] = {{"Done before a press", false, "key 0x70", 1}, {"Cancel after a press", true, "key 0x71", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string before = Default(u"40C2");
        // Read anew in each case, because the key sent at the end of the case before has already
        // added a start.
        const ce::DWORD starts = Starts(u"poutlook");
        auto process = ShowHardButtonDialog();
        if (c.press) {
            // While the dialog is open the buttons are its own: the shell starts nothing.
            Press(0xC2);
            EXPECT_EQ(Starts(u"poutlook"), starts);
        }
        Console(c.softKey);
        EXPECT_EQ(WaitExit(*process), c.result);
        EXPECT_EQ(Default(u"40C2"), before);
        // Closed, it keeps no button.
        Console("key 0xC2");
        Idle();
        // Exactly one more: a press inside the dialog added none, and the key sent after it closed
        // reached the calendar again.
        EXPECT_EQ(Starts(u"poutlook"), starts + 1);
    }
}

} // namespace
} // namespace taskwarden::testing
