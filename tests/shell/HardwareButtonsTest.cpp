// The phone's application buttons: hot keys on them with and without the key-up modifier, held and
// released, gone with their window; a button no hot key holds starts what its key under
// "\SOFTWARE\Microsoft\Shell\Keys" names, so that writing "Default" reassigns it and "ResetCmd"
// undoes that; the keys and the icons they name are on the phone after boot.

#include "device/stock/HardwareButtons.h"
#include "device/stock/MessagingProgram.h"
#include "device/stock/StartRecord.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/Module.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"
#include "tests/common/DeviceFixture.h"

#include <mutex>
#include <sstream>

namespace travona::testing {
namespace {

constexpr const char16_t* kProbeClass = u"ButtonProbe";
// A window can be destroyed only by its own thread, and a hot key registered only from the thread
// of its window. The tests therefore send these messages and let the window procedure make the
// calls.
constexpr ce::UINT kDestroyProbe = ce::WM_USER + 1;
constexpr ce::UINT kUnregister = ce::WM_USER + 2;
constexpr ce::UINT kRegisterWinKey = ce::WM_USER + 3; // wParam the key, which is also the hot key's id
// Equals 0x1008, or 4104 in decimal, the form in which one test writes it on the command line.
constexpr ce::UINT kWinKeyUp = ce::MOD_WIN | ce::MOD_KEYUP;
constexpr const char16_t* kKeys = u"\\SOFTWARE\\Microsoft\\Shell\\Keys";

// The probe registers "MODIFIERS VK ID" for each part of its command line between ";", as the
// hard-button dialog does, and records every WM_HOTKEY as "ID LPARAM" (hexadecimal) and every key that
// reaches it as a key message by its code.
class HardwareButtonsTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"buttonprobe", [this](ce::HINSTANCE, const std::u16string& args, int) {
            ce::WNDCLASS wc;
            wc.lpszClassName = kProbeClass;
            wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                // wParam is the id; lParam has the modifiers in the low word and the key in the
                // high word. Key 0xC1 with MOD_WIN gives "1 c10008", and its release adds 0x1000:
                // "1 c11008".
                if (m == ce::WM_HOTKEY) {
                    std::ostringstream line;
                    line << w << " " << std::hex << static_cast<ce::DWORD>(l);
                    std::lock_guard guard(m_lock);
                    m_hotKeys.push_back(line.str());
                    return 0;
                }
                if (m == kDestroyProbe) {
                    ce::DestroyWindow(h); // the thread stays, so only the window's end frees its keys
                    return 0;
                }
                // Shows whether a key went past the hot keys to the window in front.
                if (m == ce::WM_KEYDOWN) {
                    std::lock_guard guard(m_lock);
                    m_keyDowns.push_back(static_cast<ce::UINT>(w));
                    return 0;
                }
                // The results of these two calls go back through SendMessage, so ToProbe returns
                // them to the test.
                if (m == kUnregister)
                    return ce::UnregisterHotKey(h, static_cast<int>(w));
                if (m == kRegisterWinKey)
                    return ce::RegisterHotKey(h, static_cast<int>(w), ce::MOD_WIN, static_cast<ce::UINT>(w));
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&wc);
            // Created before the registrations because the hot keys belong to this window and end
            // with it.
            const ce::HWND window = ce::CreateWindowEx(0, kProbeClass, u"Probe", ce::WS_VISIBLE, 0, 26, 240, 294,
                                                       ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            std::istringstream registrations(ce::WideToUtf8(args));
            std::string one;
            // "4104 0xC1 1;4104 0xC2 2" gives two registrations; an empty command line gives none,
            // as there is no part to read.
            while (std::getline(registrations, one, ';')) {
                std::istringstream fields(one);
                std::string modifiers, key;
                int id = 0;
                fields >> modifiers >> key >> id;
                // Base 0 lets stoul tell the notation from the prefix, so 4104 is read as decimal
                // and 0xC1 as hexadecimal. A refused registration is recorded, not treated as an
                // error.
                const bool ok = ce::RegisterHotKey(window, id, static_cast<ce::UINT>(std::stoul(modifiers, nullptr, 0)),
                                                   static_cast<ce::UINT>(std::stoul(key, nullptr, 0)));
                std::lock_guard guard(m_lock);
                m_registered.push_back(ok);
            }
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }

    void StartProbe(const std::string& registrations) {
        InstallImage(u"\\Windows\\ButtonProbe.exe", "buttonprobe");
        Start(u"\\Windows\\ButtonProbe.exe", ce::Utf8ToWide(registrations));
        // Waits until the probe has handled its command line, so that a key pressed next meets the
        // registered hot keys.
        Idle();
    }

    ce::LRESULT ToProbe(ce::UINT message, ce::WPARAM wParam = 0) {
        ce::Device::HostScope scope(device());
        // The window is found by class, so a test should have one probe window at a time.
        // SendMessage returns after the probe has handled the message; Idle then lets the effects
        // on other threads finish.
        const ce::LRESULT result = ce::SendMessage(ce::FindWindow(kProbeClass, nullptr), message, wParam, 0);
        Idle();
        return result;
    }

    std::vector<std::string> TakeHotKeys() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_hotKeys, {});
    }
    std::vector<ce::UINT> TakeKeyDowns() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_keyDowns, {});
    }
    // Copies and does not empty, unlike the two above: the results of several probes in one test
    // would add up.
    std::vector<bool> Registered() {
        std::lock_guard guard(m_lock);
        return m_registered;
    }

    ce::DWORD Starts(const std::u16string& program) {
        // A program that has not been started has no record, which counts as 0 starts.
        return RegDword(ce::HKEY_CURRENT_USER, stock::StartRecordKey(program), stock::kRecordStartsValue).value_or(0);
    }

    // Guards the three lists below, filled on the probe's thread and read on the test's.
    std::mutex m_lock;
    std::vector<std::string> m_hotKeys;
    std::vector<ce::UINT> m_keyDowns;
    std::vector<bool> m_registered;
};

struct HotKeyCase {
    ce::UINT modifiers;
    std::vector<std::string> keys; // console `key` arguments
    std::vector<std::string> received;
};

TEST_F(HardwareButtonsTest, AHotKeyGetsThePressesAndWithTheKeyUpModifierTheRelease) {
    // "0xC1" alone is a press and a release. Each further "down" while the button is held gives
    // another WM_HOTKEY, so three downs and an up give four lines; without the key-up modifier the
    // release gives none.
    const std::vector<HotKeyCase> cases = {
        {kWinKeyUp, {"0xC1"}, {"1 c10008", "1 c11008"}},
        {ce::MOD_WIN, {"0xC1"}, {"1 c10008"}},
        {ce::MOD_KEYUP, {"0xC1"}, {"1 c10000", "1 c11000"}},
        {0, {"0xC1"}, {"1 c10000"}},
        {kWinKeyUp, {"0xC1 down", "0xC1 down", "0xC1 down", "0xC1 up"}, {"1 c10008", "1 c10008", "1 c10008", "1 c11008"}},
        {ce::MOD_WIN, {"0xC1 down", "0xC1 down", "0xC1 up"}, {"1 c10008", "1 c10008"}},
    };
    for (const HotKeyCase& c : cases) {
        SCOPED_TRACE("modifiers " + std::to_string(c.modifiers) + ", " + c.keys.front() + " x" +
                     std::to_string(c.keys.size()));
        StartProbe(std::to_string(c.modifiers) + " 0xC1 1");
        for (const std::string& key : c.keys)
            Console("key " + key);
        Idle();
        EXPECT_EQ(TakeHotKeys(), c.received);
        // Frees 0xC1 for the next case and leaves no old window for FindWindow to find.
        ToProbe(kDestroyProbe);
    }
    // Checks that the value is absent, not that it is 0: a single press that got through would
    // have created it.
    EXPECT_FALSE(RegDword(ce::HKEY_CURRENT_USER, stock::kMessagingRecordKey, stock::kMessagingStartsValue))
        << "no press reached the shell";
}

TEST_F(HardwareButtonsTest, ButtonsNoHotKeyHoldsStartTheirDefaultProgramOnceOnRelease) {
    StartProbe("4104 0xC1 1;4104 0xC2 2");
    EXPECT_EQ(Registered(), (std::vector<bool>{true, true})) << "the shell's hold does not refuse them";
    {
        // What the lock screen does before it takes the buttons: the shell keeps its hold underneath.
        ce::Device::HostScope scope(device());
        ce::UnregisterFunc1(ce::MOD_WIN, 0xC3);
    }
    Console("key 0xC3");
    // The first press and release made the count 1. Two downs leave it there and the release makes
    // it 2, so the program starts on release and repeats do not count.
    Console("key 0xC3 down");
    Console("key 0xC3 down");
    Idle();
    EXPECT_EQ(Starts(u"poutlook"), 1u);
    Console("key 0xC3 up");
    Idle();
    EXPECT_EQ(Starts(u"poutlook"), 2u) << "a held button starts its program once";
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, stock::StartRecordKey(u"poutlook"), stock::kRecordCommandLineValue),
              u"contacts");

    Console("key 0xC2");
    Idle();
    // Pressing 0xC2 brings id 2 with 0xC2 in the high word, once for the press and once for the
    // release.
    EXPECT_EQ(TakeHotKeys(), (std::vector<std::string>{"2 c20008", "2 c21008"}));
    EXPECT_EQ(Starts(u"poutlook"), 2u) << "the hot key took the calendar button";

    EXPECT_EQ(ToProbe(kUnregister, 2), ce::TRUE);
    Console("key 0xC2");
    Idle();
    EXPECT_TRUE(TakeHotKeys().empty());
    // The record holds the command line of the latest start, so "calendar" in place of "contacts"
    // proves that the freed button started the program.
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, stock::StartRecordKey(u"poutlook"), stock::kRecordCommandLineValue),
              u"calendar");

    // Hot key 1 has not been unregistered, so this shows that the window's end alone removes it.
    ToProbe(kDestroyProbe);
    {
        // Holds the window lock while the list is read. Entries that yield are left out of the
        // check, because the shell may keep its own hold on 0xC1 beneath a program's.
        ce::WindowLock lock(device());
        EXPECT_TRUE(std::none_of(lock->hot_keys.begin(), lock->hot_keys.end(),
                                 [](const auto& k) { return k.key == 0xC1 && !k.yields; }))
            << "the window's hot keys end with it";
    }
    Console("key 0xC1");
    Idle();
    EXPECT_TRUE(TakeHotKeys().empty());
    // Exactly 1: the first release of 0xC1 in this test with no hot key on it.
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, stock::kMessagingRecordKey, stock::kMessagingStartsValue), 1u)
        << "the button is the shell's again";
}

TEST_F(HardwareButtonsTest, TheShellsOtherButtonsAreRefusedUntilFreedAndTheShellsAgainAfterTheProgram) {
    // Starts with no hot keys, so that each key can be tried before and after it is freed.
    StartProbe("");
    for (const ce::UINT key : {ce::VK_F3, ce::VK_F6, ce::VK_F18}) { // Talk, volume up, power
        SCOPED_TRACE("key " + std::to_string(key));
        // Unlike the application buttons, which a program can take at once, these are refused
        // until the shell's hold is removed.
        EXPECT_EQ(ToProbe(kRegisterWinKey, key), ce::FALSE) << "the shell holds it";
        {
            ce::Device::HostScope scope(device());
            // The modifiers must be those of the hold to be removed, here MOD_WIN.
            ce::UnregisterFunc1(ce::MOD_WIN, key);
        }
        ASSERT_EQ(ToProbe(kRegisterWinKey, key), ce::TRUE);
        Console("key " + std::to_string(key));
        Idle();
        std::ostringstream taken;
        // Builds the expected line as the probe does, the id in decimal and lParam in hexadecimal:
        // VK_F3, 0x72, gives "114 720008". Without the key-up modifier there is one line for press
        // and release.
        taken << key << " " << std::hex << ((key << 16) | ce::MOD_WIN);
        EXPECT_EQ(TakeHotKeys(), std::vector<std::string>{taken.str()});

        EXPECT_EQ(ToProbe(kUnregister, key), ce::TRUE);
        Console("key " + std::to_string(key));
        Idle();
        EXPECT_TRUE(TakeHotKeys().empty());
        // Unregistering gives the key back to the shell. If it belonged to nobody, the press would
        // reach the probe as WM_KEYDOWN and be recorded here.
        EXPECT_TRUE(TakeKeyDowns().empty()) << "the shell has the key again, not the window in front";
    }
}

TEST_F(HardwareButtonsTest, WritingDefaultAssignsTheButtonAndResetCmdUndoesIt) {
    // The subkey's name ends in the button's key code: 40C4 is for 0xC4.
    const std::u16string key = std::u16string(kKeys) + u"\\40C4";
    SetRegString(ce::HKEY_LOCAL_MACHINE, key, u"Default", u"\\Program Files\\Travona\\Snapgrab.exe");
    Console("key 0xC4");
    Idle();
    EXPECT_EQ(Starts(u"snapgrab"), 1u);
    // The button's usual program must stay unstarted: a written "Default" replaces it and does not
    // add to it.
    EXPECT_EQ(Starts(u"iexplore"), 0u);

    // The quotes end the program's path, and what follows them becomes its command line. The new
    // value works at the next press, with no restart.
    SetRegString(ce::HKEY_LOCAL_MACHINE, key, u"Default", u"\"\\Windows\\poutlook.exe\" tasks");
    Console("key 0xC4");
    Idle();
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, stock::StartRecordKey(u"poutlook"), stock::kRecordCommandLineValue),
              u"tasks");

    // ResetCmd keeps the original command whatever is written to Default, so copying it back
    // restores the button. The optional is dereferenced unchecked, which relies on the value being
    // there from boot.
    SetRegString(ce::HKEY_LOCAL_MACHINE, key, u"Default", *RegString(ce::HKEY_LOCAL_MACHINE, key, u"ResetCmd"));
    Console("key 0xC4");
    Idle();
    EXPECT_EQ(Starts(u"iexplore"), 1u);
    // Still the one start from before the reset.
    EXPECT_EQ(Starts(u"snapgrab"), 1u);
}

TEST_F(HardwareButtonsTest, EachButtonsKeyIsThereAfterBootWithAnIconThatLoads) {
    const std::vector<std::u16string> names = {u"40C1", u"40C2", u"40C3", u"40C4", u"40C5"};
    ce::Device::HostScope scope(device());
    for (const std::u16string& name : names) {
        SCOPED_TRACE(ce::WideToUtf8(name));
        const std::u16string key = std::u16string(kKeys) + u"\\" + name;
        const auto icon = RegString(ce::HKEY_LOCAL_MACHINE, key, u"Icon");
        ASSERT_TRUE(icon);
        // An absent name and an empty one both fail here.
        EXPECT_FALSE(RegString(ce::HKEY_LOCAL_MACHINE, key, u"Name").value_or(u"").empty());
        const auto command = RegString(ce::HKEY_LOCAL_MACHINE, key, u"Default");
        ASSERT_TRUE(command);
        EXPECT_EQ(RegString(ce::HKEY_LOCAL_MACHINE, key, u"ResetCmd"), command);
        EXPECT_TRUE(std::filesystem::exists(HostPath(*command))) << "the button's program is on the phone";

        // The icon is written as a library, ",-" and a resource id. From "shellres.dll,-8209" the
        // part before the comma is loaded, and skipping two characters leaves 8209.
        const auto comma = icon->find(u",-");
        // Has to stop the test: with npos, comma + 2 would wrap round to 1 and the wrong text
        // would be read as the id.
        ASSERT_NE(comma, std::u16string::npos);
        // Loaded as data, since only its resources are wanted and none of its code has to run.
        const ce::HMODULE library = ce::LoadLibraryEx(icon->substr(0, comma).c_str(), ce::HANDLE{},
                                                      ce::LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(library);
        const auto id = static_cast<ce::WORD>(std::stoi(ce::WideToUtf8(icon->substr(comma + 2))));
        const ce::HICON small = ce::LoadImage(library, ce::MAKEINTRESOURCE(id), ce::IMAGE_ICON, 16, 16, 0);
        EXPECT_TRUE(small);
        ce::DestroyIcon(small);
        ce::FreeLibrary(library);
    }
    // The set ends at 40C5, so there is no key for a sixth button.
    EXPECT_FALSE(RegString(ce::HKEY_LOCAL_MACHINE, std::u16string(kKeys) + u"\\40C6", u"Name"));
}

struct ShellIconCase {
    ce::WORD id;
    int size;
};

TEST_F(HardwareButtonsTest, ShellresHoldsTheGenericProgramIconAtBothSizes) {
    ce::Device::HostScope scope(device());
    const ce::HMODULE shellres = ce::LoadLibraryEx(u"shellres.dll", ce::HANDLE{}, ce::LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(shellres);
    for (const ShellIconCase& c : {ShellIconCase{8209, 16}, ShellIconCase{8209, 32}, ShellIconCase{8201, 32}}) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.size));
        const ce::HICON icon = ce::LoadImage(shellres, ce::MAKEINTRESOURCE(c.id), ce::IMAGE_ICON, c.size, c.size, 0);
        ASSERT_TRUE(icon);
        ce::ICONINFO info{};
        ASSERT_TRUE(ce::GetIconInfo(icon, &info));
        // The size is read from the icon's colour bitmap, so a handle to an image of the wrong
        // size does not pass.
        ce::BITMAP bitmap{};
        ce::GetObject(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, c.size);
        EXPECT_EQ(bitmap.bmHeight, c.size);
        // GetIconInfo hands out copies of both bitmaps, which the caller must delete; destroying
        // the icon does not free them.
        ce::DeleteObject(info.hbmColor);
        ce::DeleteObject(info.hbmMask);
        ce::DestroyIcon(icon);
    }
    // An id that the library does not hold must give a null handle and not some default icon.
    EXPECT_FALSE(ce::LoadImage(shellres, ce::MAKEINTRESOURCE(8210), ce::IMAGE_ICON, 16, 16, 0));
    EXPECT_FALSE(ce::LoadLibraryEx(u"shellres.dll", ce::HANDLE{}, 0x100)) << "flags the phone does not know";
    ce::FreeLibrary(shellres);
}

} // namespace
} // namespace travona::testing
