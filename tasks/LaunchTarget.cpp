/*
 * Starts a folder by running File Explorer with the path as its command line, and anything else
 * through ShellExecuteEx with the verb "open". The structures passed on hold only pointers, so the
 * trimmed parameters and the applet's text stay in locals that outlive the call.
 */
#include "tasks/LaunchTarget.h"

#include "tasks/AppletTarget.h"

#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

namespace taskwarden {

namespace {

constexpr const char16_t* kFileExplorer = u"fexplore";
constexpr const char16_t* kControlPanel = u"\\Windows\\ctlpnl.exe";

std::u16string_view TrimBlanks(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    // For "  a b " first is 2 and the last non-blank is 4, so 3 characters remain: "a b".
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// The failure value has all its bits set, so without the first test a missing path would pass for
// a folder.
bool IsFolder(const std::u16string& path) {
    const ce::DWORD attributes = ce::GetFileAttributes(path.c_str());
    return attributes != ce::INVALID_FILE_ATTRIBUTES && (attributes & ce::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

void LaunchTarget(const std::u16string& target, std::u16string_view parameters) {
    const std::u16string trimmed(TrimBlanks(parameters));
    if (IsFolder(target)) {
        ce::PROCESS_INFORMATION info;
        if (ce::CreateProcess(kFileExplorer, target.c_str(), nullptr, nullptr, ce::FALSE, 0, nullptr, nullptr, nullptr,
                              &info)) {
            ce::CloseHandle(info.hThread);
            ce::CloseHandle(info.hProcess);
        }
        return;
    }
    ce::SHELLEXECUTEINFO info;
    info.lpVerb = u"open";
    info.lpFile = target.c_str();
    info.lpParameters = trimmed.c_str();
    info.nShow = ce::SW_SHOW;
    ce::ShellExecuteEx(&info);
}

void LaunchApplet(std::u16string_view appletTarget) {
    const auto applet = AppletTarget::Parse(appletTarget);
    if (!applet)
        return;
    const std::string index = std::to_string(applet->index);
    // Index 2 of "x.cpl" gives "x.cpl,2"; digits are ASCII, so widening them one by one is exact.
    const std::u16string parameters = applet->library + u',' + std::u16string(index.begin(), index.end());
    ce::SHELLEXECUTEINFO info;
    info.lpVerb = u"open";
    info.lpFile = kControlPanel;
    info.lpParameters = parameters.c_str();
    info.nShow = ce::SW_SHOWNORMAL;
    ce::ShellExecuteEx(&info);
}

} // namespace taskwarden
