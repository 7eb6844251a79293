#pragma once
// The phone's own messaging program, "\Windows\tmail.exe". It shows the inbox it is asked for and
// records, at every start, the command line it was given, so that a test or a script can see how a
// program opened it:
//   HKEY_CURRENT_USER\Software\Travona Emulator\Messaging
//     "CommandLine"  REG_SZ     the last start's command line, exactly as given
//     "Starts"       REG_DWORD  how many times it was started
// It shows the SMS inbox (MessagingInbox.h), newest first, and follows it as messages arrive.
// One instance runs: a second start records its command line, brings the first one's window to the
// front and ends.

#include "platform/kernel/Types.h"
#include "platform/shell/ShellApi.h"

#include <string>

namespace travona::stock {

inline constexpr const char16_t* kMessagingExe = u"\\Windows\\tmail.exe";
inline constexpr const char16_t* kMessagingClass = u"MessagingWindow";
inline constexpr const char16_t* kMessagingTitle = u"Messaging";
inline constexpr const char16_t* kMessagingRecordKey = u"Software\\Travona Emulator\\Messaging";
inline constexpr const char16_t* kMessagingCommandLineValue = u"CommandLine";
inline constexpr const char16_t* kMessagingStartsValue = u"Starts";

class MessagingProgram {
public:
    MessagingProgram(ce::HINSTANCE instance, std::u16string commandLine);

    // Shows the window; false when it cannot be made.
    bool Create();
    int Run();

    static int Main(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

private:
    ce::LRESULT WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    void Paint(ce::HWND hwnd);

    ce::HINSTANCE m_instance;
    std::u16string m_commandLine;
    ce::HWND m_window;
    ce::HREGNOTIFY m_inboxNotification;
};

} // namespace travona::stock
