// The shell's tap-and-hold recogniser on the manual clock: a held stylus completes the gesture and
// the window hears GN_CONTEXTMENU; a move beyond the slop or a lift ends the wait at once and leaves
// those stylus messages queued for the window.

#include "platform/kernel/Kernel.h"
#include "platform/shell/Gesture.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <atomic>
#include <mutex>

namespace travona::testing {
namespace {

// A window that runs the recogniser on every touch-down and records what it gets afterwards.
struct Record {
    // The window procedure adds lines on the program's thread while the test takes them on its
    // own.
    std::mutex lock;
    std::vector<std::string> lines;
    void Add(std::string line) {
        std::lock_guard guard(lock);
        lines.push_back(std::move(line));
    }
    // Empties the list as it reads it, so each check sees only what came since the last one.
    std::vector<std::string> Take() {
        std::lock_guard guard(lock);
        return std::exchange(lines, {});
    }
};

class GestureTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    void RegisterTestImages(ce::Device& d) override {
        d.RegisterImage(u"holder", [this](ce::HINSTANCE instance, const std::u16string&, int) {
            ce::WNDCLASS wc;
            wc.hInstance = instance;
            wc.lpszClassName = u"Holder";
            wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                switch (m) {
                // The recogniser runs inside the handler and does not return until the gesture is
                // decided. A WM_NOTIFY sent meanwhile re-enters this procedure, so its line is
                // recorded before the "gesture" line.
                case ce::WM_LBUTTONDOWN: {
                    ce::SHRGINFO info;
                    info.hwndClient = h;
                    // lParam packs x into the low word and y into the high word.
                    info.ptDown = ce::POINT{ce::LOWORD(static_cast<ce::WPARAM>(l)), ce::HIWORD(static_cast<ce::WPARAM>(l))};
                    // Read afresh at each touch, so a test can change the flags between two
                    // touches.
                    info.dwFlags = flags;
                    // Both readings come from the device's clock, which moves only as the test
                    // advances it, so the measured wait can be compared exactly.
                    const ce::DWORD start = ce::GetTickCount();
                    const ce::DWORD result = ce::SHRecognizeGesture(&info);
                    record.Add("gesture " + std::to_string(result) + " after " + std::to_string(ce::GetTickCount() - start));
                    return 0;
                }
                case ce::WM_NOTIFY: {
                    // For this notification lParam points to an NMRGINFO, whose hdr holds the
                    // code. The expected 50,150 is the point where the stylus went down, in screen
                    // coordinates, although the window's top is at y 100.
                    const auto* note = reinterpret_cast<const ce::NMRGINFO*>(l);
                    record.Add("notify " + std::to_string(note->hdr.code) + " at " + std::to_string(note->ptAction.x) +
                               "," + std::to_string(note->ptAction.y));
                    return 0;
                }
                case ce::WM_MOUSEMOVE:
                    record.Add("move");
                    return 0;
                case ce::WM_LBUTTONUP:
                    record.Add("up");
                    return 0;
                default:
                    return ce::DefWindowProc(h, m, w, l);
                }
            };
            ce::RegisterClass(&wc);
            // Covers y from 100 up to 200 on the screen, so the touches at 150 and 160 land in it.
            const ce::HWND hwnd = ce::CreateWindowEx(0, u"Holder", u"Holder", 0, 0, 100, 240, 100, ce::HWND{},
                                                     ce::HMENU{}, instance, nullptr);
            ce::ShowWindow(hwnd, ce::SW_SHOW);
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }

    void SetUp() override {
        DeviceFixture::SetUp();
        InstallImage(u"\\Windows\\holder.exe", "holder");
        Start(u"\\Windows\\holder.exe");
        // Lets the program create and show its window; a touch injected earlier would have no
        // window to go to.
        Idle();
    }

    void Stylus(ce::StylusAction action, ce::POINT at) {
        ce::Device::HostScope scope(device());
        ce::InjectStylus(device(), action, at);
    }

    Record record;
    // Atomic because the test's thread writes it and the window's thread reads it.
    std::atomic<ce::DWORD> flags = 0;
};

TEST_F(GestureTest, AHeldStylusCompletesAfterTheHoldOnTheDeviceClock) {
    Stylus(ce::StylusAction::Down, {50, 150});
    Idle();
    // One millisecond short of the hold, so nothing may be recorded yet.
    Advance(ce::kGestureHoldMs - 1);
    EXPECT_TRUE(record.Take().empty());
    // Off by exactly the slop on both axes, which still counts as holding still. The move comes
    // before the last millisecond, so it would end the wait if the limit were exclusive.
    Stylus(ce::StylusAction::Move, {50 + ce::kGestureSlop, 150 - ce::kGestureSlop}); // within the slop
    Advance(1);
    // The order matters: the notification arrives during the recogniser's call, the result follows
    // when it returns, and the move, left in the queue meanwhile, is dispatched last. The point is
    // that of the touch, not of the later move.
    EXPECT_EQ(record.Take(), (std::vector<std::string>{"notify 1000 at 50,150", "gesture 1000 after 500", "move"}));

    // The long delay raises the wait from 500 to 1000 ms. The second flag returns the gesture to
    // the caller without a notification, so no "notify" line is expected.
    flags = ce::SHRG_LONGDELAY | ce::SHRG_RETURNCMD;
    Stylus(ce::StylusAction::Down, {60, 160});
    Advance(ce::kGestureHoldMs);
    EXPECT_TRUE(record.Take().empty());
    // Advances by just the rest of the long hold, since the short one has already passed without a
    // result.
    Advance(ce::kGestureLongHoldMs - ce::kGestureHoldMs);
    EXPECT_EQ(record.Take(), (std::vector<std::string>{"gesture 1000 after 1000"}));
}

TEST_F(GestureTest, AMoveBeyondTheSlopOrALiftEndsTheWaitAtOnceAndStaysQueued) {
    struct Case {
        const char* name;
        ce::StylusAction action;
        ce::POINT at;
        std::vector<std::string> expected;
    };
    // The two moves go one pixel past the slop, each along one axis, so either axis alone is
    // enough to end the wait. The result is 0, and the message that ended it still reaches the
    // window.
    const Case cases[] = {
        {"right", ce::StylusAction::Move, {50 + ce::kGestureSlop + 1, 150}, {"gesture 0 after 100", "move"}},
        {"up", ce::StylusAction::Move, {50, 150 - ce::kGestureSlop - 1}, {"gesture 0 after 100", "move"}},
        {"lift", ce::StylusAction::Up, {50, 150}, {"gesture 0 after 100", "up"}},
    };
    for (const auto& c : cases) {
        Stylus(ce::StylusAction::Down, {50, 150});
        Advance(100);
        Stylus(c.action, c.at);
        // The clock does not move here: "after 100" shows that the wait ended on the message and
        // not on the 500 ms timeout.
        Idle();
        EXPECT_EQ(record.Take(), c.expected) << c.name;
        // Lifts the stylus so that the next case begins with a new touch, and discards the "up"
        // line this records. The lift case has done so already.
        if (c.action != ce::StylusAction::Up) {
            Stylus(ce::StylusAction::Up, c.at);
            Idle();
            record.Take();
        }
    }
    // Nothing is left waiting to fire later.
    Advance(ce::kGestureLongHoldMs);
    EXPECT_TRUE(record.Take().empty());
}

} // namespace
} // namespace travona::testing
