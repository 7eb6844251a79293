// Calls on the line as a watching program hears them: the messages, their order, the thread they
// arrive on, and who hears nothing. The calls are made from the console, as a script makes them.

#include "tests/common/DeviceFixture.h"

#include "platform/kernel/Kernel.h"
#include "platform/services/telephony/LineCalls.h"
#include "platform/services/telephony/TelephonyService.h"
#include "platform/user/User.h"

#include <mutex>

namespace {

using ce::DWORD;

constexpr const char16_t* kWatcherExe = u"\\Windows\\linewatch.exe";
// Posted to the watcher's window: shut the line application down.
constexpr ce::UINT kShutDownLine = ce::WM_APP + 1;

// One message as the callback got it, with the thread and process it ran on. What the parameters
// mean depends on `message`, and the comparison covers every field.
struct Heard {
    DWORD message = 0;
    DWORD state = 0; // param1: the new state of LINE_CALLSTATE, the address of LINE_APPNEWCALL
    // The call itself for LINE_APPNEWCALL; for a disconnected state, the way the call ended.
    ce::DWORD_PTR param2 = 0;
    ce::DWORD_PTR param3 = 0;
    // The call for LINE_CALLSTATE, which is how a state is matched to the new call message before
    // it.
    DWORD device = 0;
    DWORD thread = 0;
    DWORD process = 0;
    bool operator==(const Heard&) const = default;
};

// What the watcher programs heard, shared with the test; the callbacks run on device threads.
class Ears {
public:
    void Add(Heard heard) {
        std::lock_guard guard(m_lock);
        m_heard.push_back(heard);
    }
    // Returns a copy made under the lock, so a test can walk through it while a callback adds
    // more.
    std::vector<Heard> heard() const {
        std::lock_guard guard(m_lock);
        return m_heard;
    }
    void SetMain(DWORD thread, DWORD process, ce::HWND window) {
        std::lock_guard guard(m_lock);
        m_mainThread = thread;
        m_process = process;
        m_window = window;
    }
    ce::HWND window() const {
        std::lock_guard guard(m_lock);
        return m_window;
    }
    DWORD main_thread() const {
        std::lock_guard guard(m_lock);
        return m_mainThread;
    }
    DWORD process() const {
        std::lock_guard guard(m_lock);
        return m_process;
    }

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex m_lock;
    std::vector<Heard> m_heard;
    DWORD m_mainThread = 0;
    DWORD m_process = 0;
    ce::HWND m_window;
};

// The watcher's command line is the privilege it opens the line with.
int Watcher(Ears& ears, const std::u16string& commandLine) {
    ce::WNDCLASS wc;
    wc.lpszClassName = u"LineWatcher";
    wc.lpfnWndProc = ce::DefWindowProc;
    ce::RegisterClass(&wc);
    // Never shown; it exists so that a test has somewhere to post kShutDownLine.
    const ce::HWND window = ce::CreateWindowEx(0, wc.lpszClassName, u"", 0, 0, 0, 1, 1, ce::HWND{},
                                               ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    // Recorded before the line is initialized, so the thread, process and window are known before
    // the first callback can run.
    ears.SetMain(ce::GetCurrentThreadId(), ce::GetCurrentProcessId(), window);
    ce::HLINEAPP app;
    DWORD devices = 0;
    // Holds `ears` by reference, so the Ears must outlive the line application. The unnamed
    // parameter is the callback instance, which is not recorded.
    auto callback = [&ears](DWORD device, DWORD message, ce::DWORD_PTR, ce::DWORD_PTR p1, ce::DWORD_PTR p2,
                            ce::DWORD_PTR p3) {
        ears.Add(Heard{message, static_cast<DWORD>(p1), p2, p3, device, ce::GetCurrentThreadId(),
                       ce::GetCurrentProcessId()});
    };
    // The phone must offer exactly one line device, as device 0 is opened below. The return values
    // 2 and 3 tell a failed start from a failed open.
    if (ce::lineInitialize(&app, ce::HINSTANCE{}, callback, nullptr, &devices) != 0 || devices != 1)
        return 2;
    // Any command line other than "none" opens the line for monitoring, an empty one included.
    const DWORD privilege =
        commandLine == u"none" ? ce::LINECALLPRIVILEGE_NONE : ce::LINECALLPRIVILEGE_MONITOR;
    ce::HLINE line;
    // The 7 is the callback instance, which the callback ignores.
    if (ce::lineOpen(app, 0, &line, ce::TAPI_CURRENT_VERSION, 0, 7, privilege, 0, nullptr) != 0)
        return 3;
    ce::MSG msg;
    // The loop goes on after the shutdown, so the program stays alive and the silence that follows
    // comes from the closed line, not from an ended process. Other messages are taken off the
    // queue and dropped.
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
        if (msg.message == kShutDownLine)
            ce::lineShutdown(app);
    return 0;
}

class LineCalls : public travona::testing::DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        // The name ties this function to the program file that SetUp installs, so both places must
        // use the same one.
        device.RegisterImage(u"linewatch", [this](ce::HINSTANCE, const std::u16string& commandLine, int) {
            return Watcher(m_ears, commandLine);
        });
    }
    void SetUp() override {
        DeviceFixture::SetUp();
        InstallImage(kWatcherExe, "linewatch");
    }
    void StartWatcher(const std::u16string& privilege = u"monitor") {
        Start(kWatcherExe, privilege);
        // Waits until the watcher has opened its line and sits in its message loop; a call made
        // sooner could go unheard.
        Idle();
    }
    // Boils each message down to one number so that a whole sequence compares at once. A message
    // of an unexpected kind shows up under its own number and breaks the comparison.
    std::vector<DWORD> Messages() const {
        std::vector<DWORD> out;
        for (const Heard& heard : m_ears.heard())
            out.push_back(heard.message == ce::LINE_CALLSTATE ? heard.state : heard.message);
        return out;
    }

    Ears m_ears;
};

// LINE_APPNEWCALL stands for itself in the sequences; a LINE_CALLSTATE stands for its new state.
constexpr DWORD kNewCall = ce::LINE_APPNEWCALL;

TEST_F(LineCalls, AWatcherHearsANewCallAndEveryStateInOrder) {
    StartWatcher();
    Console("call 5550100 \"Ann Lee\"");
    Idle();
    EXPECT_EQ(Console("status").find("call ringing\n") != std::string::npos, true);
    Console("answer");
    Idle();
    EXPECT_NE(Console("status").find("call connected\n"), std::string::npos);
    Console("hangup");
    Idle();
    EXPECT_NE(Console("status").find("call none\n"), std::string::npos);

    // Hanging up gives two messages, disconnected and then idle, so the three commands lead to
    // five in all.
    EXPECT_EQ(Messages(),
              (std::vector<DWORD>{kNewCall, ce::LINECALLSTATE_OFFERING, ce::LINECALLSTATE_CONNECTED,
                                  ce::LINECALLSTATE_DISCONNECTED, ce::LINECALLSTATE_IDLE}));
    const auto heard = m_ears.heard();
    // Stops the test here if the count is off, since the checks below index into the list.
    ASSERT_EQ(heard.size(), 5u);
    // The new call names the call that every state message then carries, and the watcher's privilege.
    EXPECT_EQ(heard[0].state, ce::kCellularAddress);
    EXPECT_EQ(heard[0].param3, ce::LINECALLPRIVILEGE_MONITOR);
    for (std::size_t i = 1; i < heard.size(); ++i)
        EXPECT_EQ(heard[i].device, heard[0].param2);
    EXPECT_EQ(heard[3].param2, ce::LINEDISCONNECTMODE_NORMAL);
}

TEST_F(LineCalls, EventsArriveOnAThreadOfTheWatchersProcessThatIsNotItsOwn) {
    StartWatcher();
    Console("call 5550100");
    Idle();
    const auto heard = m_ears.heard();
    ASSERT_FALSE(heard.empty());
    for (const Heard& one : heard) {
        EXPECT_EQ(one.process, m_ears.process());
        EXPECT_NE(one.thread, m_ears.main_thread());
        // Comparing with the first message's thread shows that all of them arrive on one and the
        // same thread.
        EXPECT_EQ(one.thread, heard.front().thread);
    }
}

TEST_F(LineCalls, ManyCallsInARowKeepTheirOrder) {
    StartWatcher();
    constexpr int kCalls = 20;
    // There is no Idle between the commands, so messages may pile up and must still come out in
    // the order they were made. An unanswered call gives four of them, 80 for the 20 calls.
    for (int i = 0; i < kCalls; ++i) {
        Console("call " + std::to_string(5550000 + i));
        Console("hangup");
    }
    Idle();
    std::vector<DWORD> expected;
    for (int i = 0; i < kCalls; ++i)
        expected.insert(expected.end(), {kNewCall, ce::LINECALLSTATE_OFFERING, ce::LINECALLSTATE_DISCONNECTED,
                                         ce::LINECALLSTATE_IDLE});
    EXPECT_EQ(Messages(), expected);
}

TEST_F(LineCalls, ALineWithoutTheMonitoringPrivilegeHearsNothing) {
    StartWatcher(u"none");
    Console("call 5550100");
    Console("hangup");
    Idle();
    EXPECT_TRUE(m_ears.heard().empty());
}

TEST_F(LineCalls, AfterShutdownTheWatcherHearsNoMore) {
    StartWatcher();
    Console("call 5550100");
    Idle();
    {
        ce::Device::HostScope scope(device());
        // The shutdown has to be made by the watcher itself, so it is asked for by a message.
        // PostMessage does not wait, and the Idle after this block lets the watcher act before the
        // hangup.
        ce::PostMessage(m_ears.window(), kShutDownLine, 0, 0);
    }
    Idle();
    Console("hangup");
    Console("call 5550101");
    Idle();
    // Neither the end of the call it had already heard of nor the second call reaches it.
    EXPECT_EQ(Messages(), (std::vector<DWORD>{kNewCall, ce::LINECALLSTATE_OFFERING}));
}

TEST_F(LineCalls, IgnoringACallStopsTheRingingButTellsNoOne) {
    StartWatcher();
    Console("call 5550100");
    Idle();
    EXPECT_TRUE(device().service<ce::TelephonyService>().Silence());
    Idle();
    const auto call = device().service<ce::TelephonyService>().call();
    // Silencing sets a flag and leaves the state alone, so there is no change of state to report
    // to the watcher.
    EXPECT_EQ(call.state, ce::TelephonyService::CallState::Ringing);
    EXPECT_TRUE(call.silenced);
    EXPECT_EQ(Messages(), (std::vector<DWORD>{kNewCall, ce::LINECALLSTATE_OFFERING}));
    // A silenced call can still be answered; it rings no more either way.
    Console("answer");
    EXPECT_FALSE(device().service<ce::TelephonyService>().call().silenced);
}

TEST_F(LineCalls, CommandsOutOfTurnFailAndChangeNothing) {
    struct Case {
        std::vector<std::string> before;
        // Already split into words, so an empty argument or one too many reaches the command just
        // as written.
        travona::Console::Args command;
        std::string state;
    };
    const std::vector<Case> cases{
        {{}, {"answer"}, "none"},
        {{}, {"hangup"}, "none"},
        {{}, {"call"}, "none"},
        {{}, {"call", ""}, "none"},
        {{}, {"call", "1", "Ann", "Lee"}, "none"},
        {{}, {"answer", "now"}, "none"},
        {{"call 5550100"}, {"call", "5550101"}, "ringing"},
        {{"call 5550100", "answer"}, {"answer"}, "connected"},
        {{"call 5550100", "answer"}, {"call", "5550101"}, "connected"},
    };
    for (const Case& c : cases) {
        for (const std::string& line : c.before)
            Console(line);
        // The fixture's own Console gives back text alone; a console object on the same phone also
        // tells whether the command failed.
        travona::Console console(phone());
        const travona::ConsoleResult result = console.Execute(c.command);
        EXPECT_FALSE(result.ok) << c.command[0];
        EXPECT_FALSE(result.text.empty());
        // The line end in the search makes sure the whole state is matched and not just its
        // beginning.
        EXPECT_NE(Console("status").find("call " + c.state + "\n"), std::string::npos) << c.command[0];
        // The cases share one phone, so a call left ringing or connected is ended before the next
        // case, which expects to start with none.
        if (c.state != "none")
            Console("hangup");
    }
}

} // namespace
