// The window table on its own: its limit, restoring, and readers on another process's thread while
// the table is emptied and refilled.

#include "fingerscroll/WindowTable.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using swipedeck::WindowTable;
using travona::testing::DeviceFixture;

constexpr ce::UINT kProbe = ce::WM_USER + 1;
constexpr const char16_t* kTargetsExe = u"\\Windows\\Targets.exe";

// A program with many windows of its own; a second thread of it sends probes round-robin to them
// (handled on the main thread, where subclassed procedures run) and then ends the program.
struct Targets {
    std::atomic<int> windows{0};
    std::atomic<int> originalCalls{0};
    std::atomic<bool> probing{false};
    int probes = 0;
    std::vector<ce::HWND> handles;
};

class WindowTableTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"targets", [this](ce::HINSTANCE instance, const std::u16string& commandLine, int) {
            ce::WNDCLASS wc;
            wc.lpfnWndProc = [this](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) -> ce::LRESULT {
                if (message == kProbe) {
                    ++m_targets.originalCalls;
                    return 1;
                }
                return ce::DefWindowProc(hwnd, message, wParam, lParam);
            };
            wc.hInstance = instance;
            wc.lpszClassName = u"TableTarget";
            ce::RegisterClass(&wc);
            const int count = std::stoi(std::string(commandLine.begin(), commandLine.end()));
            for (int i = 0; i < count; ++i)
                m_targets.handles.push_back(ce::CreateWindow(u"TableTarget", u"", ce::WS_VISIBLE, 0, 0, 10, 10,
                                                             ce::HWND{}, ce::HMENU{}, instance, nullptr));
            m_targets.windows = count;
            const ce::DWORD mainThread = ce::GetCurrentThreadId();
            ce::HANDLE prober = ce::CreateThread(nullptr, 0, [this, mainThread](void*) -> ce::DWORD {
                while (!m_targets.probing)
                    ce::Sleep(0);
                for (int i = 0; i < m_targets.probes; ++i)
                    ce::SendMessage(m_targets.handles[i % m_targets.handles.size()], kProbe, 0, 0);
                ce::PostThreadMessage(mainThread, ce::WM_QUIT, 0, 0);
                return 0;
            }, nullptr, 0, nullptr);
            ce::CloseHandle(prober);
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }

    std::shared_ptr<ce::Process> StartTargets(int windows, int probes) {
        m_targets.probes = probes;
        InstallImage(kTargetsExe, "targets");
        const std::string count = std::to_string(windows);
        auto process = Start(kTargetsExe, std::u16string(count.begin(), count.end()));
        while (m_targets.windows.load() < windows)
            std::this_thread::yield();
        return process;
    }

    // A replacement that counts what it sees and passes it on as Swipedeck's procedures do.
    ce::WNDPROC Counting(WindowTable& table, std::atomic<int>& calls) {
        return [&table, &calls](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
            if (message == kProbe)
                ++calls;
            return ce::CallWindowProc(table.PassOnProcedure(hwnd), hwnd, message, wParam, lParam);
        };
    }

    Targets m_targets;
    // Kept past each test body: a procedure that was dispatched before the table closed may still be
    // running on the targets' thread until the device shuts down.
    WindowTable m_table;
    std::atomic<int> m_calls{0};
};

TEST_F(WindowTableTest, AFullTableLeavesTheRestAlone) {
    auto process = StartTargets(static_cast<int>(WindowTable::kCapacity) + 6, 0);
    ce::Device::HostScope scope(device());
    WindowTable& table = m_table;
    std::atomic<int>& calls = m_calls;
    std::vector<WindowTable::Outcome> outcomes;
    for (ce::HWND hwnd : m_targets.handles)
        outcomes.push_back(table.Subclass(hwnd, Counting(table, calls)));
    EXPECT_EQ(table.count(), WindowTable::kCapacity);
    EXPECT_EQ(outcomes[WindowTable::kCapacity - 1], WindowTable::Outcome::Subclassed);
    EXPECT_EQ(outcomes[WindowTable::kCapacity], WindowTable::Outcome::Full);
    EXPECT_EQ(outcomes.back(), WindowTable::Outcome::Full);

    // A subclassed window passes its message on; one past the limit never saw the replacement.
    EXPECT_EQ(ce::SendMessage(m_targets.handles.front(), kProbe, 0, 0), 1);
    EXPECT_EQ(ce::SendMessage(m_targets.handles.back(), kProbe, 0, 0), 1);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(m_targets.originalCalls.load(), 2);
    table.Close();
    m_targets.probing = true;
}

TEST_F(WindowTableTest, RestoringPutsEveryProcedureBackAndSkipsGoneWindows) {
    auto process = StartTargets(3, 0);
    ce::Device::HostScope scope(device());
    WindowTable& table = m_table;
    std::atomic<int>& calls = m_calls;
    for (ce::HWND hwnd : m_targets.handles)
        ASSERT_EQ(table.Subclass(hwnd, Counting(table, calls)), WindowTable::Outcome::Subclassed);
    ce::SendMessage(m_targets.handles[1], ce::WM_CLOSE, 0, 0); // DefWindowProc destroys it
    ASSERT_FALSE(ce::IsWindow(m_targets.handles[1]));
    table.RestoreAll();
    EXPECT_EQ(table.count(), 0u);
    for (ce::HWND hwnd : {m_targets.handles[0], m_targets.handles[2]})
        EXPECT_EQ(ce::SendMessage(hwnd, kProbe, 0, 0), 1);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_EQ(m_targets.originalCalls.load(), 2);

    // After closing, nothing is replaced again.
    table.Close();
    EXPECT_EQ(table.Subclass(m_targets.handles[0], Counting(table, calls)), WindowTable::Outcome::Closed);
    m_targets.probing = true;
}

// Every probe reaches the window's own procedure exactly once, whether it arrives while the window is
// subclassed, restored, or somewhere in between.
TEST_F(WindowTableTest, ReadersOnOtherThreadsNeverLoseAMessage) {
    constexpr int kProbes = 20000;
    auto process = StartTargets(8, kProbes);
    ce::Device::HostScope scope(device());
    WindowTable& table = m_table;
    std::atomic<int>& calls = m_calls;
    m_targets.probing = true;
    int passes = 0;
    while (m_targets.originalCalls.load() < kProbes) {
        table.RestoreAll();
        for (ce::HWND hwnd : m_targets.handles)
            table.Subclass(hwnd, Counting(table, calls));
        ++passes;
    }
    table.Close();
    ASSERT_TRUE(WaitExit(*process));
    EXPECT_EQ(m_targets.originalCalls.load(), kProbes);
    EXPECT_LE(calls.load(), kProbes);
    EXPECT_GT(passes, 1);
}

} // namespace
