// A soft-key bar's pop-up menu in a program on the phone, driven by the keys: the d-pad walks the
// items that can be chosen and the action key chooses, the keys go back to the window afterwards, and
// the menu closes when another program comes to the front without a tap.

#include "platform/shell/MenuBar.h"
#include "platform/shell/MenuPopup.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace travona::testing {
namespace {

// Runs a small program with one menu bar on the device and presses keys at it through the console.
// The program's window procedure notes the commands and keys that reach it in a list of lines,
// which the tests read and clear under a lock. SetUp waits for the program to report its bar and
// then empties the list, so that each test starts from nothing. What the menu swallows shows as
// lines that are absent, and what it passes on as lines in order.
constexpr ce::WORD kMenu = 140;
constexpr ce::UINT kFirst = 40001;
constexpr ce::UINT kGrayed = 40002;
constexpr ce::UINT kSecond = 40003;
constexpr ce::UINT kThird = 40004;

// Three of the five can be chosen: First, Second and Third. The separator and the grayed item
// stand side by side, so a step between First and Second has to skip two in a row.
constexpr std::array kItems = {
    ce::PopupItemTemplate{kFirst, u"First"},
    ce::PopupItemTemplate{0, u"", ce::MF_SEPARATOR},
    ce::PopupItemTemplate{kGrayed, u"Grayed", ce::MF_GRAYED},
    ce::PopupItemTemplate{kSecond, u"Second"},
    ce::PopupItemTemplate{kThird, u"Third"},
};
// "Done" has the id 40101, well clear of the pop-up's items, so a command from it could not be
// taken for one of theirs.
constexpr std::array kBar = {ce::MenuItemTemplate{0, u"Menu", kItems}, ce::MenuItemTemplate{kFirst + 100, u"Done"}};
constexpr std::array kMenus = {ce::MenuTemplate{kMenu, kBar}};
constexpr ce::ResourceTable kResources{{}, kMenus, {}};

// The console takes the key in hexadecimal and the window procedure writes it in decimal: "key
// 0x28" comes back as "key 40".
constexpr const char* kDown = "key 0x28";
constexpr const char* kUp = "key 0x26";
constexpr const char* kAction = "key 0x0D";

class MenuPopupTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"menuprobe", [this](ce::HINSTANCE, const std::u16string&, int) {
            ce::WNDCLASS wc;
            wc.lpszClassName = u"MenuProbe";
            wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                // The low word of wParam holds the command's id; the mask drops the high word,
                // which carries other data.
                if (m == ce::WM_COMMAND)
                    Add("command " + std::to_string(w & 0xFFFF));
                if (m == ce::WM_KEYDOWN)
                    Add("key " + std::to_string(w));
                // Posting the quit message makes GetMessage return 0, which ends the loop below
                // and with it the program.
                if (m == ce::WM_DESTROY)
                    ce::PostQuitMessage(0);
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&wc);
            const ce::HWND hwnd = ce::CreateWindowEx(0, u"MenuProbe", u"Menu Probe", ce::WS_VISIBLE, 0, 26, 240, 268,
                                                     ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            // The window takes the focus itself, so that keys reach it while no menu is open.
            ce::SetFocus(hwnd);
            ce::SHMENUBARINFO bar;
            bar.hwndParent = hwnd;
            bar.nToolBarId = kMenu;
            Add(ce::SHCreateMenuBar(&bar) ? "bar" : "no bar");
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
        ce::RegisterImageResources(device, u"menuprobe", kResources);
    }

    void SetUp() override {
        DeviceFixture::SetUp();
        InstallImage(u"\\Windows\\MenuProbe.exe", "menuprobe");
        Start(u"\\Windows\\MenuProbe.exe");
        Idle();
        // The list must hold the bar's line and nothing else: a missing bar, or a stray command or
        // key during the start, stops the test here.
        ASSERT_EQ(Lines(), (std::vector<std::string>{"bar"}));
        Clear();
    }

    // Waits after each key, so the next key or check finds this one fully handled.
    void Press(const std::string& line) {
        Console(line);
        Idle();
    }
    bool MenuOpen() {
        ce::Device::HostScope scope(device());
        return static_cast<bool>(ce::FindOpenPopupMenu());
    }

    void Add(std::string line) {
        std::lock_guard guard(m_lock);
        m_lines.push_back(std::move(line));
    }
    // Hands out a copy made under the lock, so a test can compare it while the program goes on
    // adding lines.
    std::vector<std::string> Lines() {
        std::lock_guard guard(m_lock);
        return m_lines;
    }
    void Clear() {
        std::lock_guard guard(m_lock);
        m_lines.clear();
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

TEST_F(MenuPopupTest, TheDPadWalksTheChoosableItemsAndTheActionKeyChooses) {
    struct Case {
        std::vector<const char*> keys;
        ce::UINT chosen;
    };
    // The three items form a ring: from First, two presses of Up go to Third and then to Second.
    const std::array cases = {
        Case{{}, kFirst}, // the menu opens on its first item
        Case{{kDown}, kSecond}, // past the separator and the grayed item
        Case{{kDown, kDown}, kThird},
        Case{{kDown, kDown, kDown}, kFirst}, // round from the end
        Case{{kUp}, kThird},                 // round from the start
        Case{{kUp, kUp}, kSecond},
        Case{{kUp, kUp, kUp}, kFirst}, // past the grayed item and the separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        // Each case opens the menu afresh, and it must not remember the last choice: after the row
        // that chose Third, three presses of Down would come back to Third and not to First.
        Press("key 0x70"); // the left soft key opens the menu
        ASSERT_TRUE(MenuOpen());
        for (const char* key : c.keys)
            Press(key);
        EXPECT_TRUE(Lines().empty()) << "the menu takes the d-pad";
        Press(kAction);
        EXPECT_FALSE(MenuOpen());
        // Pressed with the menu closed, this key must reach the window. The exact list below also
        // rules out a second command or a late key from the walk.
        Press(kDown);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"command " + std::to_string(c.chosen), "key 40"}))
            << "one command, and the keys back with the window";
        Clear();
    }
}

TEST_F(MenuPopupTest, AnotherProgramInFrontClosesTheMenuAndTakesTheTapsAndKeys) {
    Press("key 0x70");
    ASSERT_TRUE(MenuOpen());
    Console("window open Other Front");
    Idle();
    EXPECT_FALSE(MenuOpen());
    {
        ce::Device::HostScope scope(device());
        // A closed menu that still held the capture would go on taking the taps meant for the
        // other window.
        EXPECT_FALSE(ce::GetCapture()) << "the taps reach the window in front";
    }
    Press(kDown);
    const auto messages = Messages();
    // The 40 is the Down key just pressed, received by the window titled "Front".
    EXPECT_NE(std::find(messages.begin(), messages.end(), "window \"Front\" 256 40 1"), messages.end());
    EXPECT_TRUE(Lines().empty()) << "nothing chosen, and the keys stay with the front";
}

} // namespace
} // namespace travona::testing
