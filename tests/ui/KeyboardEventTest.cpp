// Keys that a program makes with keybd_event reach the foreground program, each message with the
// extra information it was given; hardware keys carry none.

#include "platform/kernel/CodePage.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

#include <mutex>

namespace travona::testing {
namespace {

// Starts two copies of a small program, sends keys to the device and checks which copy received
// them and with what extra information. Each copy labels its lines with its title and adds them to
// one list shared with the test, so a lock guards the list on both sides.
class KeyboardEventTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"keyprobe", [this](ce::HINSTANCE, const std::u16string& title, int) {
            ce::WNDCLASS wc;
            wc.lpszClassName = u"KeyProbe";
            wc.lpfnWndProc = [this, title](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
                if (m == ce::WM_KEYDOWN || m == ce::WM_KEYUP) {
                    std::lock_guard guard(m_lock);
                    // GetMessageExtraInfo describes the message the thread retrieved last, so it
                    // has to be read while that key is being handled.
                    m_keys.push_back(ce::WideToUtf8(title) + (m == ce::WM_KEYDOWN ? " down " : " up ") +
                                     std::to_string(w) + " extra " + std::to_string(ce::GetMessageExtraInfo()));
                }
                if (m == ce::WM_DESTROY)
                    ce::PostQuitMessage(0);
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&wc);
            const ce::HWND window = ce::CreateWindowEx(0, u"KeyProbe", title.c_str(), ce::WS_VISIBLE, 0, 26, 240, 294,
                                                       ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            // Each copy brings itself to the front, so the one started last receives the keys.
            ce::SetForegroundWindow(window);
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }

    std::vector<std::string> Keys() {
        std::lock_guard guard(m_lock);
        // Returns a copy made under the lock, so the caller can compare it while the programs
        // still run.
        return m_keys;
    }

    std::mutex m_lock;
    std::vector<std::string> m_keys;
};

TEST_F(KeyboardEventTest, SynthesisedKeysCarryTheirExtraInformationToTheForegroundThread) {
    InstallImage(u"\\Windows\\keyprobe.exe", "keyprobe");
    Start(u"\\Windows\\keyprobe.exe", u"behind");
    // The first copy must have taken the foreground before the second starts, or "behind" could
    // end up in front.
    Idle();
    Start(u"\\Windows\\keyprobe.exe", u"front");
    Idle();
    {
        ce::Device::HostScope scope(device());
        ce::keybd_event(static_cast<ce::BYTE>(ce::VK_CONTROL), 0, 0, 1);
        ce::keybd_event('Q', 0, 0, 1);
        ce::keybd_event('Q', 0, ce::KEYEVENTF_KEYUP, 1);
        // A value other than the 1 given when Control went down shows that the information belongs
        // to the single event, not to the key.
        ce::keybd_event(static_cast<ce::BYTE>(ce::VK_CONTROL), 0, ce::KEYEVENTF_KEYUP, 7);
    }
    // 0x41 is 65. The expected extra value of 0 also shows that the 7 from the previous event
    // doesn't linger.
    Console("key 0x41");
    Idle();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"front down 17 extra 1", "front down 81 extra 1", "front up 81 extra 1",
                                                "front up 17 extra 7", "front down 65 extra 0", "front up 65 extra 0"}));
}

} // namespace
} // namespace travona::testing
