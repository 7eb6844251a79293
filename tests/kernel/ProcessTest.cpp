// Processes, threads, waits and the clock, as programs on the device see them.

#include "platform/kernel/Device.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Stdio.h"
#include "platform/registry/RegistryApi.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <atomic>
#include <stdexcept>

namespace {

using travona::testing::DeviceFixture;

// Runs small programs, written as lambdas, as processes of a test device and checks what they
// leave behind: exit codes, registry values, files and the time they took. A program needs two
// steps before it can start: its lambda is registered under an image name, and a file naming that
// image is installed at a path. The clock is moved by hand, so a sleeping program goes on only
// when a test advances it. Other tests enter a HostScope and call the kernel from their own
// thread.
constexpr const char16_t* kSamplePath = u"\\Program Files\\Travona\\Sample.exe";

// The null module handle asks for the image of the calling process, so the answer depends on which
// program runs this.
std::u16string ModulePath() {
    char16_t path[260] = {};
    ce::GetModuleFileName(ce::HMODULE{}, path, 260);
    return path;
}

// What a program keeps process-wide lives in its process's program object.
struct Counter {
    int value = 0;
};

class ProcessTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        // Reads its command line, its folder, the registry and a file; answers with its exit code.
        device.RegisterImage(u"sample", [](ce::HINSTANCE, const std::u16string& commandLine, int) {
            const std::u16string path = ModulePath();
            const std::u16string folder = path.substr(0, path.find_last_of(u'\\') + 1);
            ce::HKEY key;
            ce::DWORD disposition = 0;
            ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Sample", 0, nullptr, 0, 0, nullptr,
                               &key, &disposition);
            // The size is in bytes and counts the terminator: "alpha beta" has 10 characters, so
            // (10 + 1) * 2 = 22.
            ce::RegSetValueEx(key, u"CommandLine", 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(commandLine.c_str()),
                              static_cast<ce::DWORD>((commandLine.size() + 1) * 2));
            ce::RegSetValueEx(key, u"Folder", 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(folder.c_str()),
                              static_cast<ce::DWORD>((folder.size() + 1) * 2));
            ce::RegCloseKey(key);
            // Opened as text, so the single \n written below reaches the file as \r\n, which the
            // test reads back.
            ce::FILE* out = ce::_wfopen((folder + u"out.txt").c_str(), u"wt");
            // A code of its own tells a file that would not open from the 7 of the "fail" command
            // line.
            if (!out)
                return 3;
            ce::fputs("written\n", out);
            ce::fclose(out);
            return commandLine == u"fail" ? 7 : 0;
        });
        device.RegisterImage(u"counter", [](ce::HINSTANCE, const std::u16string& commandLine, int) {
            // Must come before the loop, which casts the stored object to Counter. The cast is to
            // a reference, so the increments reach the object itself and not a copy.
            ce::SetProcessObject(Counter{});
            const int steps = std::stoi(std::string(commandLine.begin(), commandLine.end()));
            for (int i = 0; i < steps; ++i) {
                ++std::any_cast<Counter&>(ce::GetProcessObject()).value;
                // Each step gives way to the other copy, so the two runs overlap. With shared
                // state their counts would mix instead of ending at 3 and 5.
                ce::Sleep(10);
            }
            return std::any_cast<Counter&>(ce::GetProcessObject()).value;
        });
        // The return type has to be written out: a body that only throws would be deduced as void.
        device.RegisterImage(u"thrower", [](ce::HINSTANCE, const std::u16string&, int) -> int {
            throw std::runtime_error("the program gives up");
        });
        device.RegisterImage(u"waiter", [](ce::HINSTANCE, const std::u16string&, int) {
            // Created unsignalled and never set, so only the timeout can end the wait.
            ce::HANDLE event = ce::CreateEvent(nullptr, ce::FALSE, ce::FALSE, nullptr);
            const ce::DWORD before = ce::GetTickCount();
            const ce::DWORD result = ce::WaitForSingleObject(event, 15000);
            ce::CloseHandle(event);
            // Both the result and the elapsed ticks must fit. The unsigned difference stays right
            // even if the tick count wraps between the two reads.
            return result == ce::WAIT_TIMEOUT && ce::GetTickCount() - before == 15000 ? 0 : 1;
        });
    }

    void SetUp() override {
        // The base goes first because the images are installed on the device it sets up.
        DeviceFixture::SetUp();
        InstallImage(kSamplePath, "sample");
        InstallImage(u"\\Windows\\counter.exe", "counter");
        InstallImage(u"\\Windows\\thrower.exe", "thrower");
        InstallImage(u"\\Windows\\waiter.exe", "waiter");
    }
};

TEST_F(ProcessTest, ProgramGetsCommandLineFolderRegistryFilesAndReturnsItsExitCode) {
    auto process = Start(kSamplePath, u"alpha beta");
    EXPECT_EQ(WaitExit(*process), 0u);
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Sample", u"CommandLine"), u"alpha beta");
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Sample", u"Folder"),
              u"\\Program Files\\Travona\\");
    EXPECT_EQ(ReadFile(u"\\Program Files\\Travona\\out.txt"), "written\r\n");

    auto failing = Start(kSamplePath, u"fail");
    EXPECT_EQ(WaitExit(*failing), 7u);
}

TEST_F(ProcessTest, ImageNamesAreFoundWithoutRegardToCase) {
    auto process = Start(u"\\PROGRAM FILES\\travona\\SAMPLE.EXE", u"");
    ASSERT_TRUE(process);
    // The process reports the path as it was installed, not as the caller typed it.
    EXPECT_EQ(process->exe_path(), kSamplePath);
    EXPECT_EQ(WaitExit(*process), 0u);
}

TEST_F(ProcessTest, TwoCopiesOfOneProgramKeepSeparateState) {
    auto first = Start(u"\\Windows\\counter.exe", u"3");
    auto second = Start(u"\\Windows\\counter.exe", u"5");
    // Ten steps of 10 ms make 100 ms, enough for the longer run's five sleeps of 10 ms. Small
    // steps let each sleep end before the next one begins.
    for (int i = 0; i < 10; ++i)
        Advance(10);
    EXPECT_EQ(WaitExit(*first), 3u);
    EXPECT_EQ(WaitExit(*second), 5u);
}

TEST_F(ProcessTest, AProgramThatThrowsEndsItsProcessAndNotTheDevice) {
    auto process = Start(u"\\Windows\\thrower.exe");
    // An escaped exception becomes the exit code that Windows uses for an access violation. The
    // second program then shows that the device still runs others.
    EXPECT_EQ(WaitExit(*process), 0xC0000005u);
    auto after = Start(kSamplePath, u"");
    EXPECT_EQ(WaitExit(*after), 0u);
}

TEST_F(ProcessTest, AFifteenSecondWaitEndsWhenTheManualClockPassesIt) {
    const auto hostStart = std::chrono::steady_clock::now();
    auto process = Start(u"\\Windows\\waiter.exe");
    // Lets the program reach its wait before the clock moves; its 15000 ms count from there, so
    // 14999 must leave it waiting and one more must end it.
    Idle();
    EXPECT_FALSE(device().HasEnded(*process));
    Advance(14999);
    EXPECT_FALSE(device().HasEnded(*process));
    Advance(1);
    EXPECT_EQ(WaitExit(*process), 0u);
    EXPECT_TRUE(device().HasEnded(*process));
    // Fifteen seconds of device time must pass without costing as much host time.
    EXPECT_LT(std::chrono::steady_clock::now() - hostStart, std::chrono::seconds(10));
}

TEST_F(ProcessTest, UnknownProgramsAndNonImagesDoNotStart) {
    // The file exists but names no image, so its error must differ from that of the missing one.
    WriteFile(u"\\Windows\\notes.exe", "just text\r\n");
    ce::DWORD error = 0;
    EXPECT_FALSE(device().StartProcess(u"\\Windows\\missing.exe", u"", &error));
    EXPECT_EQ(error, ce::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(device().StartProcess(u"\\Windows\\notes.exe", u"", &error));
    EXPECT_EQ(error, 193u);
}

TEST_F(ProcessTest, NamedMutexTellsASecondInstanceAndSnapshotsListProcesses) {
    ce::Device::HostScope scope(device());
    // Both calls return a handle; only the last error tells a new mutex from an existing one, so
    // it is read before anything else is called.
    ce::HANDLE first = ce::CreateMutex(nullptr, ce::FALSE, u"Travona.Sample");
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_SUCCESS);
    ce::HANDLE second = ce::CreateMutex(nullptr, ce::FALSE, u"Travona.Sample");
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_ALREADY_EXISTS);
    ce::CloseHandle(second);
    ce::CloseHandle(first);

    ce::HANDLE snapshot = ce::CreateToolhelp32Snapshot(ce::TH32CS_SNAPPROCESS, 0);
    ce::PROCESSENTRY32 entry;
    std::vector<std::u16string> names;
    for (bool more = ce::Process32First(snapshot, &entry); more; more = ce::Process32Next(snapshot, &entry))
        names.emplace_back(entry.szExeFile);
    ce::CloseToolhelp32Snapshot(snapshot);
    EXPECT_NE(std::find(names.begin(), names.end(), u"shell32.exe"), names.end());
}

TEST_F(ProcessTest, TerminatedThreadEndsAtItsNextWait) {
    ce::Device::HostScope scope(device());
    ce::HANDLE thread = ce::CreateThread(nullptr, 0, [](void*) -> ce::DWORD {
        ce::Sleep(ce::INFINITE);
        return 0;
    }, nullptr, 0, nullptr);
    // Gives the thread time to get into its endless sleep, so that the termination meets it while
    // it waits.
    Idle();
    EXPECT_TRUE(ce::TerminateThread(thread, 42));
    // The wait has no limit, so a thread that did not end would hang the test here.
    EXPECT_EQ(ce::WaitForSingleObject(thread, ce::INFINITE), ce::WAIT_OBJECT_0);
    ce::DWORD code = 0;
    ce::GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 42u);
    ce::CloseHandle(thread);
}

// A thread that ends owning a mutex abandons it, however its wait took it: the next waiter gets it
// at once instead of waiting for a thread that is gone.
TEST_F(ProcessTest, AMutexTakenByAnyWaitIsFreedWhenItsThreadEnds) {
    ce::Device::HostScope scope(device());
    for (const bool messageWait : {false, true}) {
        SCOPED_TRACE(messageWait ? "MsgWaitForMultipleObjects" : "WaitForSingleObject");
        ce::HANDLE mutex = ce::CreateMutex(nullptr, ce::FALSE, nullptr);
        struct Start {
            ce::HANDLE mutex;
            bool message_wait;
        } start{mutex, messageWait};
        // The thread gets a pointer to a local of this loop pass. That holds because the wait
        // below does not let the pass end before the thread has.
        ce::HANDLE thread = ce::CreateThread(nullptr, 0, [](void* parameter) -> ce::DWORD {
            const auto& how = *static_cast<const Start*>(parameter);
            const ce::DWORD taken = how.message_wait
                                        ? ce::MsgWaitForMultipleObjects(1, &how.mutex, ce::FALSE, ce::INFINITE, 0)
                                        : ce::WaitForSingleObject(how.mutex, ce::INFINITE);
            return taken == ce::WAIT_OBJECT_0 ? 0 : 1;
        }, &start, 0, nullptr);
        ASSERT_EQ(ce::WaitForSingleObject(thread, ce::INFINITE), ce::WAIT_OBJECT_0);
        // Starts at 2, which the thread never returns, so an exit code that was not written cannot
        // pass for success.
        ce::DWORD code = 2;
        ce::GetExitCodeThread(thread, &code);
        EXPECT_EQ(code, 0u);
        // With no time to wait, the mutex must already be free. The wait also makes this thread
        // its owner, hence the release before the handle is closed.
        EXPECT_EQ(ce::WaitForSingleObject(mutex, 0), ce::WAIT_OBJECT_0);
        ce::ReleaseMutex(mutex);
        ce::CloseHandle(thread);
        ce::CloseHandle(mutex);
    }
}

TEST_F(ProcessTest, RegistryWritesSurviveARestart) {
    SetRegDword(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk", u"ValueUpdateAuto", 8);
    // The value is read only after the restart, so it must have been kept outside the running
    // device's memory.
    Reboot();
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk", u"ValueUpdateAuto"), 8u);
}

} // namespace
