// Windows and messages as the phone's programs rely on them: creation, the order of sent and posted
// messages, sends between threads, timers on the manual clock, z-order, subclassing and hot keys.

#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"
#include "tests/common/DeviceFixture.h"

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace {

using travona::testing::DeviceFixture;

// Recorder answers this with wParam + 1, so a returned value shows which send was answered: 41
// must come back as 42.
constexpr ce::UINT WM_PING = ce::WM_USER + 1;
constexpr ce::UINT WM_PONG = ce::WM_USER + 2;

// A window whose procedure records what it receives, in order.
class Recorder {
public:
    // The registered procedure keeps a plain this, so a Recorder has to outlive any delivery to
    // windows of its class. createResult is what WM_CREATE returns; -1 makes the creation fail.
    explicit Recorder(const char16_t* className, ce::LRESULT createResult = 0) : m_createResult(createResult) {
        ce::WNDCLASS wc;
        wc.lpszClassName = className;
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
            {
                // The guard ends with the inner block, before DefWindowProc runs. If that call
                // sends this window another message, the procedure enters again on the same
                // thread, which a std::mutex still held here would not permit.
                std::lock_guard guard(m_lock);
                m_seen.push_back(m);
            }
            if (m == ce::WM_CREATE)
                return m_createResult;
            if (m == WM_PING)
                return static_cast<ce::LRESULT>(w + 1);
            return ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc);
    }
    // Returns a copy made under the lock, so a test can walk it while the window's thread goes on
    // appending.
    std::vector<ce::UINT> seen() {
        std::lock_guard guard(m_lock);
        return m_seen;
    }
    // Drops creation and other system messages so that tests can compare exact lists. WM_TIMER
    // lies below WM_USER and has to be named separately to get through.
    std::vector<ce::UINT> user_messages() {
        std::vector<ce::UINT> out;
        for (ce::UINT m : seen())
            if (m >= ce::WM_USER || m == ce::WM_TIMER)
                out.push_back(m);
        return out;
    }

private:
    std::mutex m_lock;
    std::vector<ce::UINT> m_seen;
    ce::LRESULT m_createResult;
};

class WindowTest : public DeviceFixture {
protected:
    // The z-order and foreground tests expect their own windows at the top and bottom of the
    // desktop, an order that a shell's windows could upset.
    bool BootShell() const override { return false; }
};

TEST_F(WindowTest, CreateSendsWmCreateBeforeReturningAndMinusOneFailsIt) {
    // Each thread in these tests opens its own HostScope before its first window call; the ones
    // started later do the same.
    ce::Device::HostScope scope(device());
    Recorder ok(u"Good");
    ce::HWND hwnd = ce::CreateWindowEx(0, u"Good", u"good", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    ASSERT_TRUE(hwnd);
    ASSERT_FALSE(ok.seen().empty());
    EXPECT_EQ(ok.seen().front(), ce::WM_CREATE);

    // A refused creation must return null, deliver exactly WM_CREATE and then WM_DESTROY, and
    // leave no window that FindWindow could still find by its class.
    Recorder refusing(u"Refusing", -1);
    EXPECT_FALSE(ce::CreateWindowEx(0, u"Refusing", u"no", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr));
    EXPECT_EQ(refusing.seen(), (std::vector<ce::UINT>{ce::WM_CREATE, ce::WM_DESTROY}));
    EXPECT_FALSE(ce::FindWindow(u"Refusing", nullptr));
}

TEST_F(WindowTest, SentMessagesOvertakePostedOnes) {
    ce::Device::HostScope scope(device());
    Recorder recorder(u"Order");
    ce::HWND hwnd = ce::CreateWindowEx(0, u"Order", u"", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    // Posted before the send is made, so a queue that simply served messages in order of arrival
    // would hand out the pong first and fail the test.
    ce::PostMessage(hwnd, WM_PONG, 0, 0);
    // The send needs a second thread: it blocks until the window's own thread looks at its queue,
    // which happens in GetMessage below.
    std::thread other([&] {
        ce::Device::HostScope otherScope(device());
        EXPECT_EQ(ce::SendMessage(hwnd, WM_PING, 41, 0), 42);
    });
    // Once the send is queued, the next look at the queue answers it before it returns the post.
    for (;;) {
        // The WindowLock is a temporary that ends with the condition, so it is free between two
        // looks and the sender gets its chance to queue.
        if (!ce::WindowLock(device())->QueueOf(ce::CurrentThread()).sent.empty())
            break;
    }
    ce::MSG msg;
    ASSERT_TRUE(ce::GetMessage(&msg, ce::HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_PONG);
    other.join();
    // GetMessage ran the ping's procedure itself but merely returned the pong, which reaches the
    // recorder with DispatchMessage.
    EXPECT_EQ(recorder.user_messages(), (std::vector<ce::UINT>{WM_PING}));
    ce::DispatchMessage(&msg);
    EXPECT_EQ(recorder.user_messages(), (std::vector<ce::UINT>{WM_PING, WM_PONG}));
}

TEST_F(WindowTest, EachSenderHasItsAnswerBeforeTheNextSentMessageRuns) {
    ce::Device::HostScope scope(device());
    std::promise<void> firstAnswered;
    auto answered = firstAnswered.get_future().share();
    std::atomic<bool> sawFirstAnswer{false};
    ce::WNDCLASS wc;
    wc.lpszClassName = u"Answering";
    wc.lpfnWndProc = [&](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
        // The second message's procedure waits, outside any device wait, for the first sender.
        if (m == WM_PING && w == 2)
            sawFirstAnswer = answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        return m == WM_PING ? static_cast<ce::LRESULT>(w + 1) : ce::DefWindowProc(h, m, w, l);
    };
    ce::RegisterClass(&wc);
    ce::HWND hwnd = ce::CreateWindowEx(0, u"Answering", u"", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    // Reads the queue of the calling thread, so it gives the right count just on the thread that
    // created the window.
    const auto queuedSends = [&] { return ce::WindowLock(device())->QueueOf(ce::CurrentThread()).sent.size(); };
    std::thread first([&] {
        ce::Device::HostScope senderScope(device());
        EXPECT_EQ(ce::SendMessage(hwnd, WM_PING, 1, 0), 2);
        firstAnswered.set_value();
    });
    // The second sender starts once the first send is queued, which fixes the order: wParam 1 is
    // ahead of wParam 2.
    while (queuedSends() < 1)
        std::this_thread::yield();
    std::thread second([&] {
        ce::Device::HostScope senderScope(device());
        EXPECT_EQ(ce::SendMessage(hwnd, WM_PING, 2, 0), 3);
    });
    // With both sends queued before PeekMessage, one call has to work through the two of them, and
    // the gap between them is what the test examines.
    while (queuedSends() < 2)
        std::this_thread::yield();
    ce::MSG msg;
    // False because sent messages run inside the call and are not returned, and nothing was
    // posted. The joins must come after it, since both senders are blocked until their messages
    // are answered.
    EXPECT_FALSE(ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE));
    first.join();
    second.join();
    EXPECT_TRUE(sawFirstAnswer.load());
}

TEST_F(WindowTest, TwoThreadsThatSendToEachOtherBothComplete) {
    std::promise<ce::HWND> aWindow, bWindow;
    std::atomic<int> finished{0};
    // Each side sends while the other may be blocked in its own send, so SendMessage has to serve
    // incoming sends while it waits. Otherwise the two threads would wait for each other for good.
    auto side = [&](std::promise<ce::HWND>& mine, std::shared_future<ce::HWND> theirs, const char16_t* cls) {
        ce::Device::HostScope scope(device());
        Recorder recorder(cls);
        ce::HWND hwnd = ce::CreateWindowEx(0, cls, u"", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        // The handle is published before theirs.get() waits for the other one; in the opposite
        // order neither side would get past its wait.
        mine.set_value(hwnd);
        const ce::LRESULT answer = ce::SendMessage(theirs.get(), WM_PING, 1, 0);
        ++finished;
        // Both windows stay until both sends are answered.
        while (finished.load() < 2) {
            ce::MSG msg;
            // PeekMessage also runs sent messages, so a side that is already finished goes on
            // answering the slower one.
            if (ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE))
                ce::DispatchMessage(&msg);
            else
                std::this_thread::yield();
        }
        return answer;
    };
    std::shared_future<ce::HWND> aFuture = aWindow.get_future().share();
    std::shared_future<ce::HWND> bFuture = bWindow.get_future().share();
    // The async policy forces real threads. A deferred call would not start before get(), and
    // wait_for would report deferred instead of ready.
    auto a = std::async(std::launch::async, [&] { return side(aWindow, bFuture, u"SideA"); });
    auto b = std::async(std::launch::async, [&] { return side(bWindow, aFuture, u"SideB"); });
    ASSERT_EQ(a.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ASSERT_EQ(b.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(a.get(), 2);
    EXPECT_EQ(b.get(), 2);
}

TEST_F(WindowTest, ZeroPeriodTimerFiresEveryTurnAndOthersWaitForTheClock) {
    ce::Device::HostScope scope(device());
    Recorder recorder(u"Timed");
    ce::HWND hwnd = ce::CreateWindowEx(0, u"Timed", u"", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    // A period of 0 is due at every look without the clock moving, so three turns in a row each
    // get WM_TIMER, with the timer's id in wParam.
    ce::SetTimer(hwnd, 1, 0);
    for (int turn = 0; turn < 3; ++turn) {
        ce::MSG msg;
        ASSERT_TRUE(ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE));
        EXPECT_EQ(msg.message, ce::WM_TIMER);
        EXPECT_EQ(msg.wParam, 1u);
    }
    // The zero-period timer has to go first, or it would satisfy the PeekMessage calls below that
    // expect nothing.
    ce::KillTimer(hwnd, 1);
    ce::SetTimer(hwnd, 2, 700);
    ce::MSG msg;
    EXPECT_FALSE(ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE));
    // Checks both sides of the limit: at 699 of 700 milliseconds nothing is due, and one more
    // makes the timer due at exactly 700.
    Advance(699);
    EXPECT_FALSE(ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE));
    Advance(1);
    ASSERT_TRUE(ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE));
    EXPECT_EQ(msg.message, ce::WM_TIMER);
    EXPECT_EQ(msg.wParam, 2u);
}

TEST_F(WindowTest, ZOrderAndForegroundFollowShowHideAndSetWindowPos) {
    ce::Device::HostScope scope(device());
    Recorder recorder(u"Stack");
    auto make = [](const char16_t* title) {
        return ce::CreateWindowEx(0, u"Stack", title, ce::WS_VISIBLE, 0, 0, 50, 50, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{},
                                  nullptr);
    };
    // Each new visible window goes on top and takes the foreground, so b, made last, is the
    // desktop's first child and a is the next one below it.
    ce::HWND a = make(u"a");
    ce::HWND b = make(u"b");
    EXPECT_EQ(ce::GetForegroundWindow(), b);
    EXPECT_EQ(ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD), b);
    EXPECT_EQ(ce::GetWindow(b, ce::GW_HWNDNEXT), a);

    ce::ShowWindow(b, ce::SW_HIDE);
    EXPECT_EQ(ce::GetForegroundWindow(), a);
    ce::ShowWindow(b, ce::SW_SHOW);
    EXPECT_EQ(ce::GetForegroundWindow(), b);

    // SWP_NOMOVE and SWP_NOSIZE make the zero position and size ignored, and SWP_NOACTIVATE keeps
    // activation out of it, so these calls change the stacking alone.
    ce::SetWindowPos(a, ce::HWND_TOPMOST, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    EXPECT_EQ(ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD), a);
    ce::SetWindowPos(b, ce::HWND_TOP, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    EXPECT_EQ(ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD), a) << "a topmost window stays above";
    ce::SetWindowPos(a, ce::HWND_BOTTOM, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    ce::SetWindowPos(a, ce::HWND_NOTOPMOST, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    // HWND_NOTOPMOST can put a window above the other ordinary ones, so this last call settles a
    // at the bottom, whatever the two before it did.
    ce::SetWindowPos(a, ce::HWND_BOTTOM, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    EXPECT_EQ(ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD), b);
    EXPECT_FALSE(ce::GetWindow(a, ce::GW_HWNDNEXT));
}

TEST_F(WindowTest, ReplacingAnotherProcessesProcedurePassesMessagesOn) {
    // Written by the owner thread before ready is set and read after ready is waited for; the
    // promise orders the two, so no lock is needed.
    ce::HWND target;
    std::promise<void> ready, done;
    std::thread owner([&] {
        ce::Device::HostScope scope(device(), u"\\Windows\\owner.exe");
        Recorder recorder(u"Owned");
        target = ce::CreateWindowEx(0, u"Owned", u"", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        ready.set_value();
        auto finished = done.get_future();
        // The owner must keep looking at its queue, because sends from the other thread are
        // answered there. It stops once done is set.
        while (finished.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            ce::MSG msg;
            if (ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE))
                ce::DispatchMessage(&msg);
            else
                std::this_thread::yield();
        }
    });
    ready.get_future().wait();
    {
        ce::Device::HostScope scope(device(), u"\\Windows\\subclasser.exe");
        std::atomic<int> intercepted{0};
        // Declared ahead of the call because the lambda captures it by reference, while its value
        // is what SetWindowLong returns.
        ce::WNDPROC original;
        original = ce::SetWindowLong(target, ce::GWL_WNDPROC, [&](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
            if (m == WM_PING)
                ++intercepted;
            return ce::CallWindowProc(original, h, m, w, l);
        });
        ASSERT_TRUE(original);
        // The answer 10 comes from the Recorder's procedure through CallWindowProc, and the
        // counter shows that the replacement saw the message on its way.
        EXPECT_EQ(ce::SendMessage(target, WM_PING, 9, 0), 10);
        EXPECT_EQ(intercepted.load(), 1);
        // The lambda refers to locals of this block, so the old procedure goes back before they
        // end, while the owner is still dispatching. The next ping is answered 2 and the counter
        // stays at 1.
        ce::SetWindowLong(target, ce::GWL_WNDPROC, original);
        EXPECT_EQ(ce::SendMessage(target, WM_PING, 1, 0), 2);
        EXPECT_EQ(intercepted.load(), 1);
    }
    done.set_value();
    owner.join();
}

TEST_F(WindowTest, HotKeysReachTheWindowThatRegisteredThemOnly) {
    ce::Device::HostScope scope(device());
    Recorder recorder(u"Keys");
    ce::HWND holder = ce::CreateWindowEx(0, u"Keys", u"holder", ce::WS_VISIBLE, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{},
                                         ce::HINSTANCE{}, nullptr);
    // Created second and visible, so this window has the foreground. A hot key that still arrives
    // at holder was therefore routed by its registration.
    ce::HWND other = ce::CreateWindowEx(0, u"Keys", u"other", ce::WS_VISIBLE, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{},
                                        ce::HINSTANCE{}, nullptr);
    ASSERT_TRUE(ce::RegisterHotKey(holder, 5, 0, ce::VK_F1));
    // The same key with the same modifiers is already taken, so a second registration fails even
    // with another id and window.
    EXPECT_FALSE(ce::RegisterHotKey(other, 6, 0, ce::VK_F1));
    ce::InjectKey(device(), ce::VK_F1, ce::KeyAction::Down);
    ce::InjectKey(device(), ce::VK_F1, ce::KeyAction::Up);
    ce::MSG msg;
    ASSERT_TRUE(ce::PeekMessage(&msg, ce::HWND{}, ce::WM_KEYDOWN, ce::WM_HOTKEY, ce::PM_REMOVE));
    EXPECT_EQ(msg.hwnd, holder);
    EXPECT_EQ(msg.message, ce::WM_HOTKEY);
    EXPECT_EQ(msg.wParam, 5u);
    // The range also covers WM_KEYDOWN and WM_KEYUP, so this shows that the press came as
    // WM_HOTKEY alone and its release left no key message behind.
    EXPECT_FALSE(ce::PeekMessage(&msg, ce::HWND{}, ce::WM_KEYDOWN, ce::WM_HOTKEY, ce::PM_REMOVE));

    ce::UnregisterHotKey(holder, 5);
    ce::InjectKey(device(), ce::VK_F1, ce::KeyAction::Down);
    ASSERT_TRUE(ce::PeekMessage(&msg, ce::HWND{}, ce::WM_KEYDOWN, ce::WM_HOTKEY, ce::PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other) << "without the hot key the press goes to the foreground window";
    EXPECT_EQ(msg.message, ce::WM_KEYDOWN);
}

} // namespace
