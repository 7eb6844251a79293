/*
 * Builds the task list in one walk over the top-level windows. The shell's process ids are
 * gathered beforehand, because the walk's filter needs them. A window that fails a test is skipped
 * and the walk goes on; one that passes is compared with the tasks already listed, so the z-order
 * decides which of several windows with one title is kept. The program's path is read last, for a
 * window that is really added.
 */
#include "tasks/TaskList.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProcessModule.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace taskwarden {

namespace {

constexpr int kTextRoom = 64;
constexpr int kPathRoom = 260;
constexpr ce::DWORD kSnapshotFlags = ce::TH32CS_SNAPNOHEAPS | ce::TH32CS_SNAPPROCESS;
// The platform dialogs' caption OK button: a shell dialog with one is the user's to close.
constexpr ce::DWORD kCaptionOkButton = 0x80000000;

constexpr std::u16string_view kShellExecutable = u"shell32.exe";
constexpr std::u16string_view kDialogClass = u"Dialog";
constexpr std::array<std::u16string_view, 7> kHiddenTitles = {
    u"shell32.exe", u"Desktop", u"Pocket PC Emulation", u"CursorWindow", u"Phone", u"ActiveSync", u"Kalo Option"};
constexpr std::array<std::u16string_view, 7> kHiddenClasses = {
    u"menu_worker", u"HHTaskBar", u"MS_SIPBUTTON", u"ActiveSync", u"Explore", u"Static", u"Worker"};

template <std::size_t N> bool Among(const std::array<std::u16string_view, N>& names, std::u16string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// When no snapshot can be had the result is empty, and the shell test in EnumerateTasks then
// leaves nothing out.
std::vector<ce::DWORD> ShellProcesses() {
    std::vector<ce::DWORD> ids;
    const ce::HANDLE snapshot = ce::CreateToolhelp32Snapshot(kSnapshotFlags, 0);
    if (!snapshot || snapshot == ce::INVALID_HANDLE_VALUE)
        return ids;
    ce::PROCESSENTRY32 entry;
    for (bool more = ce::Process32First(snapshot, &entry); more; more = ce::Process32Next(snapshot, &entry)) {
        // The walk starts each window's process id at zero, so a zero in this list could make a
        // window whose process is unknown pass for the shell's.
        if (entry.th32ProcessID == 0)
            continue;
        // The entry may hold a bare name or a path: "\Windows\shell32.exe" and "shell32.exe" both
        // come down to "shell32.exe", which is compared with case.
        std::u16string_view name(entry.szExeFile);
        if (const std::size_t slash = name.rfind(u'\\'); slash != std::u16string_view::npos)
            name = name.substr(slash + 1);
        if (name == kShellExecutable)
            ids.push_back(entry.th32ProcessID);
    }
    ce::CloseToolhelp32Snapshot(snapshot);
    return ids;
}

// GetWindowText and GetClassName share this signature, so one reader serves both. A failed read
// gives an empty string, and the clamp keeps the length between 0 and 63 whatever the call
// returns.
std::u16string WindowText(ce::HWND window, int (*read)(ce::HWND, ce::LPWSTR, int)) {
    std::array<char16_t, kTextRoom> text{};
    const int length = read(window, text.data(), kTextRoom);
    return std::u16string(text.data(), static_cast<std::size_t>(std::clamp(length, 0, kTextRoom - 1)));
}

std::u16string ModulePath(ce::DWORD processId) {
    const ce::HANDLE process = ce::OpenProcess(0, ce::FALSE, processId);
    if (!process)
        return {};
    std::array<char16_t, kPathRoom> path{};
    // The process handle is passed as the module, which yields the path of the process's
    // executable, so it must stay open until this call is done.
    const ce::DWORD length = ce::GetModuleFileName(process, path.data(), kPathRoom);
    ce::CloseHandle(process);
    return std::u16string(path.data(), std::min<ce::DWORD>(length, kPathRoom - 1));
}

} // namespace

std::vector<TaskRecord> EnumerateTasks(ce::HWND self) {
    const std::vector<ce::DWORD> shell = ShellProcesses();
    std::vector<TaskRecord> tasks;
    ce::EnumWindows(
        [&](ce::HWND window, ce::LPARAM) {
            if (window == self || !ce::IsWindowVisible(window))
                return ce::TRUE;
            const std::u16string title = WindowText(window, ce::GetWindowText);
            if (title.empty())
                return ce::TRUE;
            ce::DWORD processId = 0;
            ce::GetWindowThreadProcessId(window, &processId);
            const std::u16string className = WindowText(window, ce::GetClassName);
            // Asked a second time because the window may have been hidden or destroyed while its
            // texts were being read.
            if (!ce::IsWindowVisible(window))
                return ce::TRUE;
            const auto exStyle = static_cast<ce::DWORD>(ce::GetWindowLong(window, ce::GWL_EXSTYLE));
            if (std::find(shell.begin(), shell.end(), processId) != shell.end() && (exStyle & kCaptionOkButton) == 0)
                return ce::TRUE;
            if (Among(kHiddenTitles, title) || className.empty() || Among(kHiddenClasses, className))
                return ce::TRUE;
            const auto sameTitle = std::find_if(tasks.begin(), tasks.end(),
                                                [&](const TaskRecord& task) { return task.title == title; });
            // A dialog lower in the z-order takes over the record with its title: the record keeps
            // its place and module path, and closing the task then addresses the dialog.
            if (className == kDialogClass && sameTitle != tasks.end()) {
                sameTitle->window = window;
                sameTitle->className = className;
                sameTitle->processId = processId;
                return ce::TRUE;
            }
            // The opposite order ends here: with a "Dialog" titled "Notes" already listed, a main
            // window "Notes" of another class is dropped. Two windows that share both title and
            // class, other than dialogs, can both be listed.
            if (std::any_of(tasks.begin(), tasks.end(), [&](const TaskRecord& task) {
                    return task.title == title && task.className != className;
                }))
                return ce::TRUE;
            tasks.push_back({window, processId, title, className, ModulePath(processId)});
            return ce::TRUE;
        },
        0);
    return tasks;
}

} // namespace taskwarden
