// The state of the phone's keys and stylus: a held key repeats with the previous-state bit, and
// GetAsyncKeyState and GetKeyState answer what is down (and what is toggled) on this device only.

#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <mutex>
#include <sstream>

namespace travona::testing {
namespace {

constexpr const char16_t* kProbeClass = u"KeyProbe";
constexpr ce::UINT kShift = 0x10;
constexpr ce::UINT kRightShift = 0xA1;
constexpr ce::UINT kCapsLock = 0x14;

// What GetAsyncKeyState and GetKeyState answer for a key.
using KeyStates = std::pair<unsigned short, unsigned short>;

// The probe, in front with the focus, records each key message as "MESSAGE VK LPARAM ASYNC", all but
// the key in hexadecimal, ASYNC being what GetAsyncKeyState answers for the key as the probe handles it.
class KeyStateTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"keyprobe", [this](ce::HINSTANCE, const std::u16string&, int) {
            ce::WNDCLASS wc;
            wc.lpszClassName = kProbeClass;
            wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                if (m == ce::WM_KEYDOWN || m == ce::WM_KEYUP) {
                    std::ostringstream line;
                    line << (m == ce::WM_KEYDOWN ? "down " : "up ") << std::hex << w << " "
                         << static_cast<ce::DWORD>(l) << " "
                         << static_cast<unsigned short>(ce::GetAsyncKeyState(static_cast<int>(w)));
                    std::lock_guard guard(m_lock);
                    m_keys.push_back(line.str());
                    return 0;
                }
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&wc);
            const ce::HWND window =
                ce::CreateWindowEx(0, kProbeClass, u"Probe", ce::WS_VISIBLE, 0, 26, 240, 294, ce::HWND{},
                                   ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            ce::SetFocus(window);
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }

    void StartProbe() {
        InstallImage(u"\\Windows\\KeyProbe.exe", "keyprobe");
        Start(u"\\Windows\\KeyProbe.exe");
        Idle();
    }

    std::vector<std::string> TakeKeys() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_keys, {});
    }

    // What the two calls answer for `key` now, as a program on the device asks.
    KeyStates States(ce::UINT key) {
        ce::Device::HostScope scope(device());
        return {static_cast<unsigned short>(ce::GetAsyncKeyState(static_cast<int>(key))),
                static_cast<unsigned short>(ce::GetKeyState(static_cast<int>(key)))};
    }

    std::mutex m_lock;
    std::vector<std::string> m_keys;
};

TEST_F(KeyStateTest, AHeldKeyRepeatsWithThePreviousStateBitAndReadsDownUntilReleased) {
    StartProbe();
    for (const char* step : {"0x26 down", "0x26 down", "0x26 down", "0x26 up", "0x26 down", "0x26 up"}) {
        Console(std::string("key ") + step);
        Idle();
    }
    EXPECT_EQ(TakeKeys(),
              (std::vector<std::string>{"down 26 1 8000", "down 26 40000001 8000", "down 26 40000001 8000",
                                        "up 26 c0000001 0", "down 26 1 8000", "up 26 c0000001 0"}));
}

struct StateCase {
    std::vector<std::string> commands; // console lines
    ce::UINT key;
    KeyStates states;
};

TEST_F(KeyStateTest, TheStateCallsAnswerForKeysAndTheStylusOfThisDeviceOnly) {
    const std::vector<StateCase> cases = {
        {{}, 0x26, {0, 0}},
        {{"key 0x26 down"}, 0x26, {0x8000, 0x8001}},
        {{"key 0x26 down", "key 0x26 down", "key 0x26 up"}, 0x26, {0, 0x0001}},
        {{"key 0x14"}, kCapsLock, {0, 0x0001}},
        {{"key 0x14", "key 0x14"}, kCapsLock, {0, 0}},
        {{"key 0xA1 down"}, kShift, {0x8000, 0x8001}},
        {{"key 0xA1 down"}, kRightShift, {0x8000, 0x8001}},
        {{"key 0xC1 down"}, ce::VK_APP1, {0x8000, 0x8001}}, // held by the shell, down all the same
        {{"down 100 150"}, ce::VK_LBUTTON, {0x8000, 0x8001}},
        {{"down 100 150", "up 100 150"}, ce::VK_LBUTTON, {0, 0x0001}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE((c.commands.empty() ? std::string("nothing") : c.commands.back()) + " x" +
                     std::to_string(c.commands.size()) + ", key " + std::to_string(c.key));
        for (const std::string& command : c.commands)
            Console(command);
        Idle();
        EXPECT_EQ(States(c.key), c.states);
        Reboot();
        EXPECT_EQ(States(c.key), KeyStates(0, 0)) << "a new device starts with every key up";
    }
}

} // namespace
} // namespace travona::testing
