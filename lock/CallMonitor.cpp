#include "lock/CallMonitor.h"

#include "lock/LockMessages.h"
#include "support/RegistryKey.h"

#include "platform/kernel/Strings.h"
#include "platform/services/telephony/LineCalls.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <mutex>

namespace lockveil {

// The procedure on the call window runs on the phone program's thread, the give-back on the lock
// screen's; this is what they share.
struct CallWindowHold {
    std::mutex mutex;
    bool held = true; // guarded by mutex
};

namespace {

constexpr ce::DWORD kLineApiVersion = 0x00020000;
constexpr ce::DWORD kNoExtensionVersion = 0;
constexpr ce::DWORD kNoMediaModes = 0;
constexpr ce::DWORD kFullScreenFlags = ce::SHFS_HIDETASKBAR | ce::SHFS_HIDESIPBUTTON; // 10

std::u16string WindowText(ce::HWND window, int maxChars) {
    std::u16string text(static_cast<std::size_t>(maxChars) + 1, u'\0');
    const int length = ce::GetWindowText(window, text.data(), maxChars + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

// The procedure that stands in for the call window's own while the lock screen is up. It runs on the
// phone program's thread, so it carries what it needs by value: the lock window, the procedure it
// passes everything else on to, and the hold it shares with the lock screen.
ce::WNDPROC CallWindowProcedure(ce::HWND lockWindow, ce::WNDPROC own, std::shared_ptr<CallWindowHold> hold) {
    return [lockWindow, own, hold](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                                   ce::LPARAM lParam) -> ce::LRESULT {
        switch (message) {
        case ce::WM_MOVE:
        case ce::WM_SIZE:
        case ce::WM_WININICHANGE:
        case ce::WM_WINDOWPOSCHANGED:
        case ce::WM_NCACTIVATE:
        case kSoftKeyPressMessage:
            return 0;
        case ce::WM_ACTIVATE: {
            if (ce::LOWORD(wParam) == ce::WA_INACTIVE)
                break;
            // The lock screen may be giving the window back on its own thread at this moment, when
            // it steps aside for a call answered elsewhere. It waits for a step already under way
            // here, and once it has let go the activation is the window's own: a stale step would
            // put the lock screen back over the connected call.
            std::lock_guard guard(hold->mutex);
            if (!hold->held)
                break;
            // The phone program is bringing its window forward: it goes away again at once and the
            // lock window takes the front.
            ce::SHFullScreen(hwnd, kFullScreenFlags);
            ce::MoveWindow(hwnd, 0, 0, 0, 0, ce::FALSE);
            ce::ShowWindow(hwnd, ce::SW_HIDE);
            ce::ShowWindow(lockWindow, ce::SW_SHOW);
            ce::SetForegroundWindow(lockWindow);
            return 0;
        }
        default:
            break;
        }
        return ce::CallWindowProc(own, hwnd, message, wParam, lParam);
    };
}

} // namespace

ce::HWND FindPhoneCallWindow() {
    for (ce::HWND window = ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD); window;
         window = ce::GetWindow(window, ce::GW_HWNDNEXT)) {
        const std::u16string title = WindowText(window, kPhoneTitleChars);
        if (title.find(kPhoneTitleWord) != std::u16string::npos &&
            title.find(kIncomingTitleWord) != std::u16string::npos)
            return window;
    }
    return ce::HWND{};
}

ce::HWND FindDescendantOfClass(ce::HWND parent, std::u16string_view className) {
    constexpr int kClassChars = 64;
    for (ce::HWND child = ce::GetWindow(parent, ce::GW_CHILD); child;
         child = ce::GetWindow(child, ce::GW_HWNDNEXT)) {
        char16_t name[kClassChars + 1] = {};
        const int length = ce::GetClassName(child, name, kClassChars + 1);
        if (ce::EqualIgnoringCase(std::u16string_view(name, static_cast<std::size_t>(std::max(length, 0))),
                                  className))
            return child;
        if (const ce::HWND found = FindDescendantOfClass(child, className))
            return found;
    }
    return ce::HWND{};
}

CallMonitor::~CallMonitor() {
    Shutdown();
}

void CallMonitor::Initialise(ce::HINSTANCE instance, ce::HWND lockWindow) {
    m_lockWindow = lockWindow;
    // The callback runs on the telephony service's thread; it only hands the news to the window.
    auto callback = [lockWindow](ce::DWORD, ce::DWORD message, ce::DWORD_PTR, ce::DWORD_PTR param1,
                                 ce::DWORD_PTR, ce::DWORD_PTR) {
        if (message == ce::LINE_CALLSTATE && (param1 & ce::LINECALLSTATE_DISCONNECTED))
            ce::SendMessage(lockWindow, LSM_CALLENDED, 0, 0);
        else if (message == ce::LINE_CALLSTATE && (param1 & ce::LINECALLSTATE_CONNECTED))
            ce::SendMessage(lockWindow, LSM_CALLCONNECTED, 0, 0);
        else if (message == ce::LINE_APPNEWCALL)
            ce::SendMessage(lockWindow, LSM_CALLSTARTED, 0, 0);
    };
    ce::DWORD devices = 0;
    if (ce::lineInitialize(&m_lineApp, instance, callback, nullptr, &devices) != 0) {
        ce::lineShutdown(m_lineApp);
        m_lineApp = ce::HLINEAPP{};
        return;
    }
    for (ce::DWORD device = 0; device < devices; ++device) {
        ce::HLINE line;
        if (ce::lineOpen(m_lineApp, device, &line, kLineApiVersion, kNoExtensionVersion, 0,
                         ce::LINECALLPRIVILEGE_MONITOR, kNoMediaModes, nullptr) == 0)
            m_lines.push_back(line);
    }
}

void CallMonitor::Shutdown() {
    for (ce::HLINE line : m_lines)
        ce::lineClose(line);
    m_lines.clear();
    if (m_lineApp)
        ce::lineShutdown(m_lineApp);
    m_lineApp = ce::HLINEAPP{};
}

void CallMonitor::LockDown() {
    const support::RegistryKey options(kSmsNotificationKey);
    ce::DWORD current = 0;
    options.ReadDword(kNotificationOptionsValue, current);
    // A lock-down while already locked keeps what the first one found, or the silenced value would
    // be all that unlock could give back.
    if (!m_optionsSaved) {
        m_savedOptions = current;
        m_optionsSaved = true;
    }
    if (current & kNotificationSilencedBit)
        options.WriteDword(kNotificationOptionsValue, current & ~kNotificationSilencedBit);
    GiveBack();
    TakeOver();
}

void CallMonitor::Unlock() {
    // Only what a lock-down saved goes back: an unlock that no lock-down preceded has nothing to
    // restore and must not overwrite the user's setting.
    if (m_optionsSaved) {
        support::RegistryKey(kSmsNotificationKey).WriteDword(kNotificationOptionsValue, m_savedOptions);
        m_optionsSaved = false;
    }
    GiveBack();
}

void CallMonitor::TakeOver() {
    if (m_remembered)
        return;
    const ce::HWND window = FindPhoneCallWindow();
    if (!window)
        return;
    ce::WNDPROC own = ce::GetWindowProc(window);
    if (!own)
        return;
    auto hold = std::make_shared<CallWindowHold>();
    m_remembered = ce::SetWindowLong(window, ce::GWL_WNDPROC, CallWindowProcedure(m_lockWindow, own, hold));
    if (m_remembered) {
        m_takenOver = window;
        m_hold = std::move(hold);
    }
}

void CallMonitor::GiveBack() {
    if (!m_remembered)
        return;
    {
        // Waits for a take-over step running on the phone program's thread; none starts after this.
        std::lock_guard guard(m_hold->mutex);
        m_hold->held = false;
    }
    m_hold.reset();
    // The remembered procedure goes back to the window it came from. A call window made anew since
    // (the phone program restarted) must not get it, and a window that is gone needs nothing back;
    // either way it is forgotten, so that the next lock-down takes the current window over.
    if (ce::IsWindow(m_takenOver))
        ce::SetWindowLong(m_takenOver, ce::GWL_WNDPROC, m_remembered);
    m_remembered = ce::WNDPROC{};
    m_takenOver = ce::HWND{};
}

void CallMonitor::PressPhoneButton(ce::WPARAM command) {
    const ce::HWND window = FindPhoneCallWindow();
    if (!window)
        return;
    const ce::HWND pane = ce::GetWindow(window, ce::GW_CHILD);
    const auto softKeys = static_cast<ce::LPARAM>(ce::FindWindow(kSoftKeyClass, nullptr).value);
    ce::SendMessage(pane, kSoftKeyPressMessage, 1, softKeys);
    ce::SendMessage(pane, ce::WM_COMMAND, command, softKeys);
    ce::SendMessage(pane, kSoftKeyPressMessage, 0, softKeys);
}

bool CallMonitor::PassCallKey(ce::UINT key) {
    if (key != kTalkKey && key != kEndKey)
        return false;
    const ce::HWND window = FindPhoneCallWindow();
    if (!window)
        return false;
    constexpr ce::LPARAM kPressed = 1;
    constexpr ce::LPARAM kReleased = static_cast<ce::LPARAM>(0xC0000001u);
    ce::PostMessage(window, ce::WM_KEYDOWN, key, kPressed);
    ce::PostMessage(window, ce::WM_KEYUP, key, kReleased);
    return true;
}

void CallMonitor::HandFrontToPhone() {
    if (const ce::HWND window = FindPhoneCallWindow())
        ce::SetForegroundWindow(window);
}

const std::u16string& CallMonitor::ReadCallerText() {
    m_callerText.clear();
    if (const ce::HWND window = FindPhoneCallWindow())
        if (const ce::HWND contact = FindDescendantOfClass(window, kCallerContactClass))
            m_callerText = WindowText(contact, kCallerTextChars);
    return m_callerText;
}

} // namespace lockveil
