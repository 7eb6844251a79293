/*
 * Looks through the top-level windows from the front to the back and brings the second application
 * window forward, or the only one if there is no second. Qualifies decides what counts as an
 * application window.
 */
#include "fingerscroll/SwitchToPreviousTask.h"

#include "fingerscroll/WindowClasses.h"
#include "platform/user/User.h"

#include <array>
#include <string_view>

namespace swipedeck {

namespace {

constexpr ce::UINT kSwitchBeep = 10000;
constexpr int kTitleChars = 259;

struct ShellWindows {
    ce::HWND taskBar;
    // The desktop is both the root of the window tree and the shell's window that shows it, which is
    // a titled top-level window like any application's.
    ce::HWND desktopRoot;
    ce::HWND desktop;
};

// Leaves out the shell's own windows, hidden, owned, popup-style and untitled ones, and the one
// titled ActiveSync, so dialogs and helpers don't take an application's place.
bool Qualifies(ce::HWND hwnd, const ShellWindows& shell) {
    if (!ce::IsWindowVisible(hwnd) || hwnd == shell.taskBar || hwnd == shell.desktopRoot || hwnd == shell.desktop)
        return false;
    if (ce::GetWindow(hwnd, ce::GW_OWNER))
        return false;
    if (static_cast<ce::DWORD>(ce::GetWindowLong(hwnd, ce::GWL_STYLE)) & ce::WS_POPUP)
        return false;
    std::array<char16_t, kTitleChars + 1> title{};
    if (ce::GetWindowText(hwnd, title.data(), static_cast<int>(title.size())) <= 0)
        return false;
    return !EqualsIgnoringCase(std::u16string_view(title.data()), u"ActiveSync");
}

} // namespace

void SwitchToPreviousTask() {
    const ShellWindows shell{ce::FindWindow(u"HHTaskBar", nullptr), ce::GetDesktopWindow(),
                             ce::FindWindow(u"DesktopExplorerWindow", nullptr)};
    ce::MessageBeep(kSwitchBeep);

    ce::HWND first{};
    ce::HWND chosen{};
    // GetWindow goes from the topmost window down. With A, B and C in that order, A is first and B
    // is chosen; once B is in front, the next stroke chooses A.
    for (ce::HWND hwnd = ce::GetWindow(shell.desktopRoot, ce::GW_CHILD); hwnd; hwnd = ce::GetWindow(hwnd, ce::GW_HWNDNEXT)) {
        if (!Qualifies(hwnd, shell))
            continue;
        if (first) {
            chosen = hwnd;
            break;
        }
        first = hwnd;
    }
    if (!chosen)
        chosen = first;
    // With no application window open, the stroke gives only the beep.
    if (!chosen)
        return;
    ce::SetForegroundWindow(chosen);
    ce::ShowWindow(chosen, ce::SW_SHOW);
}

} // namespace swipedeck
