// The console's test windows and window messages: `window open` with and without --keep, its
// extended style and executable name, and `send` / `post` through every form of window selector.

#include "device/console/Console.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

#include <array>

namespace travona::testing {
namespace {

// Drives test windows through the console and checks the outcome by three routes: the window
// functions, the `windows` listing and the fixture's message log. Open makes a window and returns
// its handle, Run gives the full result of a command that may be refused, and Exists asks whether
// a handle is still alive. Posted messages take effect only after Idle, while a send has its
// answer when the command returns. StuckWindowTest builds on the same helpers and adds a program
// whose thread can be made to stop answering.
class WindowCommandsTest : public DeviceFixture {
protected:
    ce::HWND Open(const std::string& line) {
        const std::string answer = Console(line);
        // The eleven characters are 0x, eight hex digits and a line feed. stoul in base 16 accepts
        // the prefix and stops at the line feed.
        EXPECT_EQ(answer.size(), 11u) << answer;
        Idle();
        return ce::HWND{static_cast<std::uint32_t>(std::stoul(answer, nullptr, 16))};
    }

    // For refusals: the result comes back with its text instead of being taken as a success. The
    // split is dereferenced unchecked, so the line must be well formed.
    ConsoleResult Run(const std::string& line) {
        travona::Console console(phone());
        return console.Execute(*travona::Console::SplitLine(line));
    }

    bool Exists(ce::HWND hwnd) {
        ce::Device::HostScope scope(device());
        return ce::IsWindow(hwnd);
    }
};

TEST_F(WindowCommandsTest, AWindowInFrontThatEndsOnCloseUnlessKept) {
    const ce::HWND plain = Open("window open Plain \"Plain one\"");
    // Within a quoted word a doubled quote stands for one, so the title is Asks "first". The log
    // and the listing below double it again when they print it.
    const ce::HWND kept = Open("window open Kept \"Asks \"\"first\"\"\" --keep");
    {
        ce::Device::HostScope scope(device());
        EXPECT_EQ(ce::GetForegroundWindow(), kept);
    }
    // 0x10 is WM_CLOSE, logged below as 16. The class is given in small letters although it was
    // registered as Plain, since class selectors ignore case.
    Console("post " + std::string("class:plain") + " 0x10 0 0");
    Console("post class:Kept 0x10 0 0");
    Idle();
    EXPECT_FALSE(Exists(plain));
    EXPECT_TRUE(Exists(kept));
    const auto messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "window \"Plain one\" 16 0 0"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "window \"Asks \"\"first\"\"\" 16 0 0"), messages.end());
    const std::string listing = Console("windows");
    EXPECT_NE(listing.find("Kept \"Asks \"\"first\"\"\" visible 0,26,240,320 window.exe"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Plain one"), std::string::npos);
}

TEST_F(WindowCommandsTest, ExtendedStyleAndExecutableName) {
    const ce::HWND dialog = Open("window open Dialog Confirm --exstyle 0x80000000 --exe shell32.exe");
    const ce::HWND fixed = Open("window open Static Label --exe tool.exe --exstyle 8");
    {
        ce::Device::HostScope scope(device());
        // GetWindowLong returns a signed value; without the cast the top bit would make it
        // negative in the comparison with 0x80000000.
        EXPECT_EQ(static_cast<ce::DWORD>(ce::GetWindowLong(dialog, ce::GWL_EXSTYLE)), 0x80000000u);
        // Only the topmost bit, 8, is tested here, so other extended style bits may be set as
        // well.
        EXPECT_EQ(static_cast<ce::DWORD>(ce::GetWindowLong(fixed, ce::GWL_EXSTYLE)) & ce::WS_EX_TOPMOST, ce::WS_EX_TOPMOST);
    }
    const std::string listing = Console("windows");
    EXPECT_NE(listing.find("Dialog \"Confirm\" visible 0,26,240,320 shell32.exe"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Static \"Label\" visible 0,26,240,320 tool.exe"), std::string::npos) << listing;
}

TEST_F(WindowCommandsTest, TheLoggedMessagesInOrder) {
    Open("window open Probe Alpha");
    Console("send title:Alpha 0x111 7 0");
    Console("post title:Alpha 0x100 0x51 1");
    Console("post title:Alpha 0x101 0x51 -1");
    Console("send title:Alpha 0x0F 0 0"); // WM_PAINT is not logged
    Console("post title:Alpha 0x8001 -1 0xFFFFFFFF");
    Idle();
    auto messages = Messages();
    // Message 6 is WM_ACTIVATE, which comes from the window gaining or losing the front and not
    // from the commands above, so it is taken out before the exact comparison.
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                                  [](const std::string& m) { return m.rfind("window \"Alpha\" 6 ", 0) == 0; }),
                   messages.end());
    // The log prints decimal numbers: 0x111 is 273, 0x51 is 81 and 0x8001 is 32769. Parameters are
    // shown signed, so 0xFFFFFFFF and -1 both appear as -1.
    EXPECT_EQ(messages, (std::vector<std::string>{"window \"Alpha\" 273 7 0", "window \"Alpha\" 256 81 1",
                                                  "window \"Alpha\" 257 81 -1", "window \"Alpha\" 32769 -1 -1"}));
}

TEST_F(WindowCommandsTest, SendAndPostByEverySelector) {
    // Both windows share class and title, so only the handle can tell them apart. The second is
    // opened later and so lies above the first.
    const ce::HWND lower = Open("window open Twin Same");
    const ce::HWND upper = Open("window open Twin Same");
    char handle[16];
    // Written with eight digits to match the form in which the console prints a handle.
    std::snprintf(handle, sizeof handle, "0x%08X", lower.value);
    // WM_GETTEXTLENGTH answers with the title's length.
    EXPECT_EQ(Console(std::string("send ") + handle + " 0x0E 0 0"), "4\n");
    EXPECT_EQ(Console("send class:DesktopExplorerWindow 0x0E 0 0"), "7\n");
    EXPECT_EQ(Console("send class:TWIN 0x0E 0 0"), "4\n");
    // 0x402, 0x403 and 0x404 appear in the log as 1026, 1027 and 1028. The different numbers show
    // which selector each message came through.
    Console("send title:Same 0x402 1 2");
    Console(std::string("post ") + handle + " 0x403 3 4");
    Console("post class:lumidesk 0x404 5 6"); // a child window
    Idle();
    const auto messages = Messages();
    for (const char* expected : {"window \"Same\" 1026 1 2", "window \"Same\" 1027 3 4", "lumidesk 1028 5 6"})
        EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected;
    // The first match in `windows` order is the one higher in the z-order.
    Console("post title:Same 0x10 0 0");
    Idle();
    EXPECT_FALSE(Exists(upper));
    EXPECT_TRUE(Exists(lower));
}

// A named type is needed because std::array works out its element type from the initialisers in
// the test.
struct RefusalCase {
    const char* line;
    const char* sentence;
};

TEST_F(WindowCommandsTest, BadRequestsAreRefusedWithASentence) {
    // Alpha must exist, so that the cases aimed at it are refused for their numbers or options and
    // not for a missing window.
    Open("window open Probe Alpha");
    const std::array cases = {
        RefusalCase{"window", "Usage: window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]."},
        RefusalCase{"window close Probe Alpha", "Usage: window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]."},
        RefusalCase{"window open Probe", "Usage: window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]."},
        RefusalCase{"window open Probe A --fast", "Usage: window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]."},
        RefusalCase{"window open Probe A --exstyle -1", "--exstyle takes a number from 0 to 0xFFFFFFFF."},
        RefusalCase{"window open Probe A --exstyle", "Usage: window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]."},
        RefusalCase{"window open Probe A --exe ..\\shell32.exe", "--exe takes a file name without a folder, such as shell32.exe."},
        RefusalCase{"window open \"\" A", "The window class must not be empty."},
        RefusalCase{"send title:Alpha 1 2", "send takes WINDOW MSG WPARAM LPARAM."},
        RefusalCase{"send title:Nobody 1 2 3", "No window has the title \"Nobody\"."},
        RefusalCase{"post class:Nothing 1 2 3", "No window has the class \"Nothing\"."},
        RefusalCase{"post class: 1 2 3", "A window class name follows \"class:\"."},
        RefusalCase{"send 0x00000001 1 2 3", "No window has the handle 0x00000001."},
        RefusalCase{"send 12345 1 2 3", "A window is a handle such as 0x00010020, class:NAME or title:TEXT."},
        RefusalCase{"send title:Alpha x 2 3", "send takes WINDOW MSG WPARAM LPARAM. Each number is 32 bits."},
        RefusalCase{"post title:Alpha 1 0x100000000 3", "post takes WINDOW MSG WPARAM LPARAM. Each number is 32 bits."},
        RefusalCase{"send title:Alpha 1 2 3 --timeout 0", "--timeout takes milliseconds from 1 to 600000."},
        RefusalCase{"send title:Alpha 1 2 3 --timeout", "--timeout takes milliseconds from 1 to 600000."},
    };
    for (const auto& c : cases) {
        // Adds the command to any failure below, since the whole table runs through the same two
        // checks.
        SCOPED_TRACE(c.line);
        const ConsoleResult result = Run(c.line);
        EXPECT_FALSE(result.ok);
        // The whole sentence is compared, not a part of it, so changing the wording of a refusal
        // means changing this table too.
        EXPECT_EQ(result.text, c.sentence);
    }
}

// A program whose window thread stops answering: a posted kStop makes it wait on an event that only
// the test sets.
constexpr ce::UINT kStop = ce::WM_USER + 9;

class StuckWindowTest : public WindowCommandsTest {
protected:
    // Supplies the program that the test installs under the name stuck. Its body runs when the
    // program is started, creates the window and serves its messages until the window is
    // destroyed.
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"stuck", [this](ce::HINSTANCE, const std::u16string&, int) {
            // The event is manual-reset and starts unset: the wait blocks until the test sets it,
            // and from then on a further wait would return at once.
            const ce::HANDLE release = ce::CreateEvent(nullptr, ce::TRUE, ce::FALSE, nullptr);
            // The test needs the handle to free the thread, while the window procedure keeps its
            // own copy in the capture.
            m_release = release;
            ce::WNDCLASS wc;
            wc.lpszClassName = u"Stuck";
            wc.lpfnWndProc = [release](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                // The wait is on the window's own thread, so its message loop stands still and
                // nothing sent from elsewhere is answered. Once released, the message goes on to
                // the default procedure like any other.
                if (m == kStop)
                    ce::WaitForSingleObject(release, ce::INFINITE);
                // Makes GetMessage return zero, which ends the loop below and with it the program.
                if (m == ce::WM_DESTROY)
                    ce::PostQuitMessage(0);
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&wc);
            ce::CreateWindowEx(0, u"Stuck", u"Stuck", ce::WS_VISIBLE, 0, 0, 100, 100, ce::HWND{}, ce::HMENU{},
                               ce::HINSTANCE{}, nullptr);
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            // Closed only after the loop has ended, because the window procedure may wait on the
            // handle until then.
            ce::CloseHandle(release);
            return 0;
        });
    }

    ce::HANDLE m_release; // set by the program before its window shows
};

TEST_F(StuckWindowTest, ASendToAThreadThatStoppedAnsweringFailsAndTheNextGivesUpAtOnce) {
    InstallImage(u"\\Windows\\stuck.exe", "stuck");
    Start(u"\\Windows\\stuck.exe");
    Idle();
    // Shows first that the window answers normally: 5 is the length of "Stuck".
    EXPECT_EQ(Console("send title:Stuck 0x0E 0 0 --timeout 50"), "5\n");
    // 0x409 is kStop, WM_USER (0x400) + 9. It is posted, because a send would itself wait for the
    // blocked thread.
    Console("post title:Stuck 0x409 0 0");
    Idle(); // its thread now waits on the event
    // The first send has to use up its 50 ms before the thread is known to be stuck; its message
    // remains in the queue.
    ConsoleResult result = Run("send title:Stuck 0x0E 0 0 --timeout 50");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "The window title:Stuck did not answer within 50 ms: its thread is busy or blocked. The "
                           "message stays queued for it.");
    // No timeout is given, and the refusal differs: the earlier unanswered message is reason
    // enough to give up without sending this one.
    result = Run("send title:Stuck 0x0C 0 0"); // the whole 10 s, were it not taken for hung
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "The window title:Stuck is not answering: its thread has not taken a message sent to it "
                           "before. Nothing was sent.");
    {
        ce::Device::HostScope scope(device());
        // Frees the thread. Idle then lets it finish kStop and take the message still queued,
        // after which the window no longer counts as hung and a send gets its answer again.
        ce::SetEvent(m_release);
    }
    Idle();
    EXPECT_EQ(Console("send title:Stuck 0x0E 0 0 --timeout 50"), "5\n") << "it answers again";
}

} // namespace
} // namespace travona::testing
