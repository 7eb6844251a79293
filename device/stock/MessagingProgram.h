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

#include "device/stock/SmallProgram.h"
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

class MessagingProgram final : public SmallProgram {
public:
    MessagingProgram(ce::HINSTANCE instance, std::u16string commandLine);
    ~MessagingProgram() override;

    // Shows the window and follows the inbox; false when it cannot be made.
    bool Create();

    static int Main(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

protected:
    bool OnMessage(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    void PaintBody(ce::HDC dc, const ce::RECT& client, int top) override;

private:
    void StopFollowing();

    std::u16string m_commandLine;
    ce::HREGNOTIFY m_inboxNotification;
};

} // namespace travona::stock
