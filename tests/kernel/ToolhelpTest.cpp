// Toolhelp snapshots of every kind (flags 0xF) and thread priorities as the phone numbers them.

#include "platform/kernel/Kernel.h"
#include "tests/common/DeviceFixture.h"

#include <algorithm>
#include <future>

namespace travona::testing {
namespace {

// Lets a worker program start a second thread, try out thread priorities and store what it saw in
// the fixture's fields, then walks snapshots to find the same facts from outside. Both worker
// threads sleep without end, so they are still there when the snapshot is taken. The test must
// call Idle after Start and before it reads the fields, because the worker fills them from its own
// thread.
class ToolhelpTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    void RegisterTestImages(ce::Device& d) override {
        // The lambda keeps a pointer to the fixture, so its results outlive the call and the test
        // can check them.
        d.RegisterImage(u"worker", [this](ce::HINSTANCE, const std::u16string&, int) {
            const ce::HANDLE thread = ce::CreateThread(nullptr, 0, [](void*) -> ce::DWORD {
                ce::Sleep(ce::INFINITE);
                return 0;
            }, nullptr, 0, &worker_thread);
            ce::SetThreadPriority(thread, ce::THREAD_PRIORITY_ABOVE_IDLE);
            priority_read = ce::GetThreadPriority(thread);
            own_priority = ce::GetThreadPriority(ce::GetCurrentThread());
            // The order matters: the error is read only once the call has returned FALSE. Windows
            // CE numbers these priorities from 0 to 7, so 8 is the first one past the end.
            refused = ce::SetThreadPriority(thread, 8) == ce::FALSE && ce::GetLastError() == ce::ERROR_INVALID_PARAMETER;
            bad_handle = ce::GetThreadPriority(ce::HANDLE{0x4242}) == ce::THREAD_PRIORITY_ERROR_RETURN;
            ce::Sleep(ce::INFINITE);
            return 0;
        });
    }

    ce::DWORD worker_thread = 0;
    // The starting values match none of the expected ones, so a worker that never ran fails the
    // checks.
    int priority_read = -1;
    int own_priority = -1;
    bool refused = false;
    bool bad_handle = false;
};

TEST_F(ToolhelpTest, EveryKindOfSnapshotAndThePrioritiesItShows) {
    InstallImage(u"\\Windows\\worker.exe", "worker");
    const auto process = Start(u"\\Windows\\worker.exe");
    Idle();
    EXPECT_EQ(priority_read, ce::THREAD_PRIORITY_ABOVE_IDLE);
    EXPECT_EQ(own_priority, ce::THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(bad_handle);

    ce::Device::HostScope scope(device());
    // The process id chooses whose modules and heaps are listed. Processes and threads are listed
    // for the whole device, which is why the thread walk compares the owner.
    const ce::HANDLE snapshot = ce::CreateToolhelp32Snapshot(ce::TH32CS_SNAPALL, process->id());
    ASSERT_EQ(ce::TH32CS_SNAPALL, 0xFu);
    ce::PROCESSENTRY32 p;
    std::vector<std::u16string> names;
    for (ce::BOOL more = ce::Process32First(snapshot, &p); more; more = ce::Process32Next(snapshot, &p))
        names.push_back(p.szExeFile);
    EXPECT_NE(std::find(names.begin(), names.end(), u"worker.exe"), names.end());

    ce::THREADENTRY32 t;
    int workerThreads = 0;
    int priority = -1;
    for (ce::BOOL more = ce::Thread32First(snapshot, &t); more; more = ce::Thread32Next(snapshot, &t)) {
        if (t.th32OwnerProcessID == process->id())
            ++workerThreads;
        if (t.th32ThreadID == worker_thread)
            priority = t.tpBasePri;
    }
    // The program's main thread and the one it created.
    EXPECT_EQ(workerThreads, 2);
    EXPECT_EQ(priority, ce::THREAD_PRIORITY_ABOVE_IDLE);

    ce::MODULEENTRY32 m;
    ASSERT_TRUE(ce::Module32First(snapshot, &m));
    EXPECT_EQ(std::u16string(m.szExePath), u"\\Windows\\worker.exe");
    EXPECT_EQ(m.th32ProcessID, process->id());
    // The program's own image is the single module, so the second step already ends the walk.
    EXPECT_FALSE(ce::Module32Next(snapshot, &m));
    ce::HEAPLIST32 h;
    ASSERT_TRUE(ce::Heap32ListFirst(snapshot, &h));
    EXPECT_EQ(h.th32ProcessID, process->id());
    EXPECT_EQ(h.dwFlags, ce::HF32_DEFAULT);
    EXPECT_FALSE(ce::Heap32ListNext(snapshot, &h));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_NO_MORE_FILES);
    EXPECT_TRUE(ce::CloseToolhelp32Snapshot(snapshot));

    // Without the kinds asked for, the walks are empty; a closed snapshot walks nothing.
    const ce::HANDLE processesOnly = ce::CreateToolhelp32Snapshot(ce::TH32CS_SNAPPROCESS, 0);
    // The entries filled above are reused, so the return values alone say that nothing was found.
    EXPECT_FALSE(ce::Thread32First(processesOnly, &t));
    EXPECT_FALSE(ce::Module32First(processesOnly, &m));
    ce::CloseToolhelp32Snapshot(processesOnly);
    EXPECT_FALSE(ce::Process32First(processesOnly, &p));
}

} // namespace
} // namespace travona::testing
