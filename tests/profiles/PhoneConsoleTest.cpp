// The phone's conditions on the console, and the sound settings a phone has out of the box.

#include "tests/common/DeviceFixture.h"

#include "device/console/PhoneCommands.h"
#include "device/stock/PhoneDefaults.h"

namespace {

using Status = std::vector<std::pair<std::string, std::string>>;

// Gives each test a console with the phone commands registered on a fresh device. Tests send words
// through Run and read the outcome through PhoneStatus, which takes the device directly and so
// doesn't depend on the commands under test.
class PhoneConsole : public travona::testing::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        m_console = std::make_unique<travona::Console>(phone());
        travona::RegisterPhoneCommands(*m_console);
    }
    void TearDown() override {
        // The console was built from phone() after the base set-up, so it goes before the base
        // tears down, in reverse order.
        m_console.reset();
        DeviceFixture::TearDown();
    }
    travona::ConsoleResult Run(travona::Console::Args args) { return m_console->Execute(args); }
    // The pairs come in a fixed order, with bluetooth at index 0 and radio at index 1. The tests
    // below rely on those positions.
    Status PhoneStatus() { return travona::PhoneStatus(device()); }

private:
    std::unique_ptr<travona::Console> m_console;
};

TEST_F(PhoneConsole, AFreshPhoneHasBluetoothOffTheRadioOnAndStockVolumes) {
    // 3435973836 is 0xCCCCCCCC, the stock volume that other tests write in hexadecimal. Each
    // 16-bit half is 0xCCCC, or 80 percent of full.
    EXPECT_EQ(PhoneStatus(), (Status{{"bluetooth", "0"},
                                     {"radio", "5"},
                                     {"wave-volume", "3435973836"},
                                     {"phone-volume", "3435973836"}}));
}

TEST_F(PhoneConsole, RadioAndBluetoothCommandsChangeTheStatus) {
    EXPECT_TRUE(Run({"radio", "off"}).ok);
    EXPECT_TRUE(Run({"bluetooth", "2"}).ok);
    EXPECT_EQ(PhoneStatus()[0], (std::pair<std::string, std::string>{"bluetooth", "2"}));
    // The status shows the equipment state as a number, 1 for off and 5 for on, but a missing
    // radio as the word "absent".
    EXPECT_EQ(PhoneStatus()[1], (std::pair<std::string, std::string>{"radio", "1"}));

    EXPECT_TRUE(Run({"radio", "absent"}).ok);
    // Modes may be given in hexadecimal as well as decimal, and the status prints them back in
    // decimal.
    EXPECT_TRUE(Run({"bluetooth", "0x1"}).ok);
    EXPECT_EQ(PhoneStatus()[0].second, "1");
    EXPECT_EQ(PhoneStatus()[1].second, "absent");

    // Switching on also works from "absent", not just from "off".
    EXPECT_TRUE(Run({"radio", "on"}).ok);
    EXPECT_EQ(PhoneStatus()[1].second, "5");
}

TEST_F(PhoneConsole, WordsOutsideTheCommandsFailAndChangeNothing) {
    // Covers a missing argument, an unknown word, one argument too many, numbers just outside the
    // modes 0 to 2, and a word where a number is needed.
    for (const travona::Console::Args& args : std::vector<travona::Console::Args>{{"radio"},
                                                                                  {"radio", "maybe"},
                                                                                  {"radio", "on", "off"},
                                                                                  {"bluetooth", "3"},
                                                                                  {"bluetooth", "-1"},
                                                                                  {"bluetooth", "on"},
                                                                                  {"bluetooth"}}) {
        const travona::ConsoleResult result = Run(args);
        EXPECT_FALSE(result.ok) << args[0];
        // A failure has to come with some text, so that whoever typed the command learns why.
        EXPECT_FALSE(result.text.empty());
    }
    // Checked once after the loop, since a change made by an earlier command would still show
    // unless a later one undid it.
    EXPECT_EQ(PhoneStatus()[0].second, "0");
    EXPECT_EQ(PhoneStatus()[1].second, "5");
}

TEST_F(PhoneConsole, StockSoundSettingsNeverReplaceWhatIsThere) {
    const std::u16string overrides = u"ControlPanel\\Notifications\\ShellOverrides";
    // Both values are set by hand before seeding, so a seeding step that overwrote them would show
    // up below.
    SetRegDword(ce::HKEY_CURRENT_USER, overrides, u"Mode", 2);
    SetRegString(ce::HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script", u"p");

    travona::SeedPhoneRegistry(device());

    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, overrides, u"Mode"), 2u);
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script"), u"p");
    // Values the test did not set must hold the stock ones after seeding, so keeping existing
    // values must not cause the rest to be skipped.
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume"), 0xCCCCCCCCu);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Ringer"), 0xCCCCCCCCu);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\Ring", u"InitVol"), 4u);
    // Each of these notification keys must end up with the same stock options value.
    for (const char16_t* notification :
         {u"{A877D65B-239C-47a7-9304-0D347F580408}", u"{C3465585-39EF-4c9b-B2A3-5558BF27BFB0}",
          u"{A877D661-239C-47a7-9304-0D347F580408}", u"{A877D65A-239C-47a7-9304-0D347F580408}"}) {
        EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER,
                           std::u16string(u"ControlPanel\\Notifications\\") + notification, u"Options"),
                  9u);
    }
}

} // namespace
