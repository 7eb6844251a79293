/*
 * Asks one window, or the listed ones, to close. The shorter CloseTask reads the class name and
 * hands over to the longer one, which picks extra steps by class before the requests common to the
 * rest. CloseTasks works from a list taken once at the start and passes on the class names held
 * there.
 */
#include "tasks/TaskCloser.h"

#include "tasks/ExceptionList.h"
#include "tasks/TaskList.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <array>

namespace taskwarden {

namespace {

constexpr int kClassRoom = 64;
constexpr std::u16string_view kMediaPlayerPrefix = u"WMP ";
constexpr std::u16string_view kDialogClass = u"Dialog";
constexpr const char16_t* kTodayClass = u"DesktopExplorerWindow";
// A media player quits on Ctrl+Q once it has seen the close request's moment pass.
constexpr ce::DWORD kMediaPlayerDelayMs = 100;
constexpr ce::BYTE kKeyQ = 0x51;
constexpr ce::DWORD kSynthesised = 1;

} // namespace

void CloseTask(ce::HWND window) {
    std::array<char16_t, kClassRoom> name{};
    const int length = ce::GetClassName(window, name.data(), kClassRoom);
    // A class that cannot be read becomes an empty name, and the window then gets just the plain
    // requests.
    CloseTask(window, length > 0 ? std::u16string(name.data(), static_cast<std::size_t>(length)) : std::u16string());
}

void CloseTask(ce::HWND window, const std::u16string& className) {
    if (!className.empty()) {
        if (className.starts_with(kMediaPlayerPrefix)) {
            ce::Sleep(kMediaPlayerDelayMs);
            // Control goes down first and up last, so that Q arrives with it held; without the
            // last release it would stay down for later input.
            ce::keybd_event(static_cast<ce::BYTE>(ce::VK_CONTROL), 0, 0, kSynthesised);
            ce::keybd_event(kKeyQ, 0, 0, kSynthesised);
            ce::keybd_event(kKeyQ, 0, ce::KEYEVENTF_KEYUP, kSynthesised);
            ce::keybd_event(static_cast<ce::BYTE>(ce::VK_CONTROL), 0, ce::KEYEVENTF_KEYUP, kSynthesised);
        }
        if (className == kDialogClass) {
            ce::PostMessage(window, ce::WM_COMMAND, static_cast<ce::WPARAM>(ce::IDOK), 0);
            // A dialog already gone needs nothing more; one still there also gets the requests
            // below.
            if (!ce::IsWindow(window))
                return;
        }
    }
    ce::PostMessage(window, ce::WM_ACTIVATE, ce::WA_INACTIVE, static_cast<ce::LPARAM>(window.value));
    ce::PostMessage(window, ce::WM_CLOSE, 0, 0);
}

void CloseTasks(ce::HWND self, const std::u16string& programFolder, SpareFirst spareFirst) {
    const std::vector<TaskRecord> tasks = EnumerateTasks(self);
    if (tasks.empty()) {
        if (const ce::HWND today = ce::FindWindow(kTodayClass, nullptr))
            ce::SetForegroundWindow(today);
        return;
    }
    const ExceptionList exceptions = ReadExceptionList(programFolder);
    // The list starts with the topmost window, so beginning at 1 spares it: of three tasks the
    // second and third are considered, and a single task is left alone.
    for (std::size_t k = spareFirst == SpareFirst::Yes ? 1 : 0; k < tasks.size(); ++k) {
        if (!SparedFromClose(exceptions, tasks[k].title))
            CloseTask(tasks[k].window, tasks[k].className);
    }
}

} // namespace taskwarden
