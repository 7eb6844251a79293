#pragma once
// The new-SMS panel, shown for 15 seconds after the unread SMS count changes: its background, the
// button that opens the SMS inbox and the title "You have N new SMS" (with an "s" for more than one).
// The panel's second text box, meant for a phone number, stays empty.

#include "lock/DiagnosticLog.h"
#include "lock/LockSkin.h"
#include "lock/StatusValues.h"

#include "platform/kernel/Types.h"

#include <string>

namespace lockveil {

inline constexpr const char16_t* kMessagingExe = u"\\Windows\\tmail.exe";
// The inbox of the SMS service; the text begins with a blank.
inline constexpr const char16_t* kSmsInboxParameters = u" -service \"SMS\" -open \"inbox\"";

// Title: bold, this character height (times the scale factor) and weight on LargeSquare and others.
inline constexpr int kMessageTitleFontLargeSquare = 14;
inline constexpr int kMessageTitleFont = 12;

// "You have 1 new SMS", "You have 2 new SMSs".
std::u16string MessageTitle(int unreadSms);

class MessagePanel {
public:
    MessagePanel(LockSkin& skin, const StatusValues& status, const DiagnosticLog& log);

    void Draw(ce::HDC dc);
    // The feedback of a press on `element` while the panel shows, drawn on the window's DC.
    void DrawPressed(ce::HDC dc, int element);
    // Starts the messaging program on its SMS inbox.
    static void OpenInbox();

private:
    LockSkin& m_skin;
    const StatusValues& m_status;
    const DiagnosticLog& m_log;
};

} // namespace lockveil
