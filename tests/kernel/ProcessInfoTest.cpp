// What one program can learn of the others: toolhelp process snapshots with executable names, the
// image path of another process through its handle, and the program that CreateProcess finds for a
// bare name.

#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProcessModule.h"
#include "tests/common/DeviceFixture.h"

#include <algorithm>
#include <array>

namespace travona::testing {
namespace {

// Starts programs on a test device and then asks about them from the test's own thread. The ids of
// the started processes join the two sides: they are looked up in a snapshot and handed to
// OpenProcess, whose handle then gives the image path. The direct ce calls run inside a HostScope.
// The last error has to be read straight after the call it belongs to, before another call can
// replace it.
class ProcessInfoTest : public DeviceFixture {};

TEST_F(ProcessInfoTest, ASnapshotListsTheDevicesProcessesWithTheirExecutableNames) {
    auto notes = Start(u"\\Windows\\Notes.exe");
    auto procwatch = Start(u"\\Program Files\\Travona\\Procwatch.exe");
    Idle();
    ce::Device::HostScope scope(device());
    const ce::HANDLE snapshot = ce::CreateToolhelp32Snapshot(ce::TH32CS_SNAPNOHEAPS | ce::TH32CS_SNAPPROCESS, 0);
    ASSERT_TRUE(snapshot);
    std::vector<std::pair<ce::DWORD, std::string>> listed;
    ce::PROCESSENTRY32 entry;
    for (ce::BOOL more = ce::Process32First(snapshot, &entry); more; more = ce::Process32Next(snapshot, &entry))
        listed.emplace_back(entry.th32ProcessID, ce::WideToUtf8(entry.szExeFile));
    // The walk returns FALSE both at its end and on a failure; this error marks the end. It is
    // read before the snapshot is closed.
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_NO_MORE_FILES);
    EXPECT_TRUE(ce::CloseToolhelp32Snapshot(snapshot));
    auto has = [&](ce::DWORD id, const std::string& name) {
        return std::find(listed.begin(), listed.end(), std::pair{id, name}) != listed.end();
    };
    EXPECT_TRUE(has(notes->id(), "Notes.exe"));
    EXPECT_TRUE(has(procwatch->id(), "Procwatch.exe"));
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const auto& p) { return p.second == "shell32.exe"; }), 1);
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [](const auto& p) { return p.first == 0; }));
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(),
                             [](const auto& p) { return p.second.find('\\') != std::string::npos; }));
    EXPECT_FALSE(ce::Process32First(snapshot, &entry)) << "a closed snapshot lists nothing";
}

TEST_F(ProcessInfoTest, AnotherProcesssImagePathThroughItsHandle) {
    auto notes = Start(u"\\Windows\\Notes.exe");
    Idle();
    ce::Device::HostScope scope(device());
    const ce::HANDLE process = ce::OpenProcess(0, ce::FALSE, notes->id());
    ASSERT_TRUE(process);
    char16_t path[260] = {};
    // The count leaves out the terminator: a backslash, Windows, a backslash and Notes.exe make 1
    // + 7 + 1 + 9 = 18.
    EXPECT_EQ(ce::GetModuleFileName(process, path, 260), 18u);
    EXPECT_EQ(std::u16string(path), u"\\Windows\\Notes.exe");
    // Filled with x so that a missing terminator would show. Five places take text and the sixth
    // the zero; the call returns the 5 it wrote, not the 18 of the whole path.
    char16_t cut[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(ce::GetModuleFileName(process, cut, 6), 5u);
    EXPECT_EQ(std::u16string(cut), u"\\Wind") << "cut to size and always terminated";
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_TRUE(ce::CloseHandle(process));
    // The buffer still holds the path from the first read, so finding it empty afterwards proves
    // that the failed call wrote to it.
    EXPECT_EQ(ce::GetModuleFileName(process, path, 260), 0u);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_INVALID_HANDLE);
    EXPECT_EQ(path[0], 0) << "a failed read leaves an empty path";
    EXPECT_FALSE(ce::OpenProcess(0, ce::FALSE, 0x7FFFFFFF));
    // This handle is open but belongs to an event, so the failure comes from the kind of object
    // and not from a closed handle.
    const ce::HANDLE thread = ce::CreateEvent(nullptr, ce::FALSE, ce::FALSE, nullptr);
    EXPECT_EQ(ce::GetModuleFileName(thread, path, 260), 0u) << "only process handles name a process";
    ce::CloseHandle(thread);
}

struct ProgramSearchCase {
    const char16_t* name;
    const char16_t* found; // empty: not found
};

TEST_F(ProcessInfoTest, CreateProcessFindsBareNamesInTheSystemFolder) {
    // A bare name gets the system folder in front and .exe behind if it lacks one, and keeps the
    // caller's capitals. A folder or an empty name finds nothing.
    const std::array cases = {
        ProgramSearchCase{u"fexplore", u"\\Windows\\fexplore.exe"},
        ProgramSearchCase{u"FEXPLORE.EXE", u"\\Windows\\FEXPLORE.EXE"},
        ProgramSearchCase{u"\\Windows\\ctlpnl.exe", u"\\Windows\\ctlpnl.exe"},
        ProgramSearchCase{u"Procwatch.exe", u""}, // not a system program
        ProgramSearchCase{u"nosuch", u""},
        ProgramSearchCase{u"\\Windows", u""},
        ProgramSearchCase{u"", u""},
    };
    ce::Device::HostScope scope(device());
    for (const auto& c : cases) {
        SCOPED_TRACE(ce::WideToUtf8(c.name));
        EXPECT_EQ(ce::ResolveProgramPath(c.name), c.found);
        ce::PROCESS_INFORMATION info;
        const bool started = ce::CreateProcess(c.name, u"", nullptr, nullptr, ce::FALSE, 0, nullptr, nullptr, nullptr, &info);
        EXPECT_EQ(started, *c.found != 0);
        if (started) {
            char16_t path[260] = {};
            ce::GetModuleFileName(info.hProcess, path, 260);
            // Compared as file names, since the expected path repeats the caller's capitals and
            // the process may report the file's own.
            EXPECT_TRUE(ce::FileSystem::NamesEqual(path, c.found));
            // A started process comes with two handles, and the caller closes both.
            ce::CloseHandle(info.hProcess);
            ce::CloseHandle(info.hThread);
        } else {
            EXPECT_EQ(ce::GetLastError(), ce::ERROR_FILE_NOT_FOUND);
        }
    }
}

} // namespace
} // namespace travona::testing
