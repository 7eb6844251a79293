// The wait for the foreground window to change: a watcher on a device thread is woken by every
// change (however quick the changes come), sees the window in front, and times out on the device
// clock so it can look at its stop flag.

#include "platform/kernel/Kernel.h"
#include "platform/user/ForegroundWait.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <atomic>
#include <mutex>

namespace travona::testing {
namespace {

class ForegroundWaitTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    void RegisterTestImages(ce::Device& d) override {
        d.RegisterImage(u"watcher", [this](ce::HINSTANCE, const std::u16string&, int) {
            ce::DWORD seen = ce::GetForegroundChangeCount();
            while (!stop) {
                ce::HWND front;
                const ce::DWORD result = ce::WaitForegroundChange(&seen, &front, 250);
                std::lock_guard guard(lock);
                if (result == ce::WAIT_TIMEOUT)
                    ++timeouts;
                else
                    changes.push_back({seen, front});
            }
            return 0;
        });
    }

    void SetUp() override {
        DeviceFixture::SetUp();
        InstallImage(u"\\Windows\\watcher.exe", "watcher");
        watcher = Start(u"\\Windows\\watcher.exe");
        Idle();
    }

    void TearDown() override {
        stop = true;
        Advance(250);
        WaitExit(*watcher);
        DeviceFixture::TearDown();
    }

    struct Change {
        ce::DWORD count;
        ce::HWND front;
        bool operator==(const Change&) const = default;
    };

    std::vector<Change> TakeChanges() {
        std::lock_guard guard(lock);
        return std::exchange(changes, {});
    }

    std::shared_ptr<ce::Process> watcher;
    std::atomic<bool> stop = false;
    std::mutex lock;
    std::vector<Change> changes;
    int timeouts = 0;
};

TEST_F(ForegroundWaitTest, EveryChangeWakesTheWatcherWithTheWindowInFront) {
    ce::Device::HostScope scope(device());
    ce::WNDCLASS wc;
    wc.lpszClassName = u"Plain";
    wc.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return ce::DefWindowProc(h, m, w, l); };
    ce::RegisterClass(&wc);
    auto make = [](const char16_t* title) {
        return ce::CreateWindowEx(0, u"Plain", title, 0, 0, 0, 50, 50, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    };
    const ce::HWND a = make(u"A");
    const ce::HWND b = make(u"B");
    const ce::DWORD before = ce::GetForegroundChangeCount();

    ce::ShowWindow(a, ce::SW_SHOW);
    ce::SetForegroundWindow(a);
    Idle();
    EXPECT_EQ(TakeChanges(), (std::vector<Change>{{before + 1, a}}));

    // Three changes before the watcher runs again: it wakes once and has missed none of the count.
    ce::ShowWindow(b, ce::SW_SHOW);
    ce::SetForegroundWindow(b);
    ce::SetForegroundWindow(a);
    ce::SetForegroundWindow(b);
    Idle();
    auto quick = TakeChanges();
    ASSERT_FALSE(quick.empty());
    EXPECT_EQ(quick.back(), (Change{before + 4, b}));

    ce::SetForegroundWindow(b); // already in front: no change
    ce::DestroyWindow(b);       // the next window takes the front: one change
    Idle();
    ce::HWND front;
    EXPECT_EQ(ce::GetForegroundChangeCount(&front), before + 5);
    EXPECT_EQ(front, a);
    EXPECT_EQ(TakeChanges().back(), (Change{before + 5, a}));
    ce::DestroyWindow(a);
}

TEST_F(ForegroundWaitTest, TheWaitTimesOutOnTheDeviceClock) {
    Advance(249);
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(timeouts, 0);
    }
    Advance(1);
    Advance(750);
    std::lock_guard guard(lock);
    EXPECT_EQ(timeouts, 4);
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace travona::testing
