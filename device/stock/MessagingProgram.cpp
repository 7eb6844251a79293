/*
 * Shows the SMS inbox in a window and repaints it when the inbox's count changes. Create asks the
 * registry to post a message to the window on each change, and that message does no more than
 * invalidate the window. PaintBody keeps no copy of the messages: it reads the inbox afresh at
 * every paint, so what is drawn follows the registry. The notification is tied to the window and
 * is closed when the window is destroyed or, failing that, with the object.
 */
#include "device/stock/MessagingProgram.h"

#include "device/stock/MessagingInbox.h"
#include "device/stock/StartRecord.h"
#include "device/stock/StockPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/registry/RegistryApi.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace travona::stock {

namespace {

constexpr ce::COLORREF kText = ce::RGB(0x1C, 0x2A, 0x3A);
constexpr ce::COLORREF kMuted = ce::RGB(0x70, 0x80, 0x90);
constexpr ce::COLORREF kRule = ce::RGB(0xD8, 0xDE, 0xE6);
// The inbox's count changed: a message came.
constexpr ce::UINT kInboxChanged = ce::WM_USER + 1;
constexpr int kMargin = 6; // at the first scale
constexpr int kTextFont = 11;

std::u16string TimeOfDay(const ce::SYSTEMTIME& t) {
    char buffer[32];
    // The hour has no leading zero and the minute always has two digits, as in 9:05.
    std::snprintf(buffer, sizeof buffer, "%u:%02u", t.wHour, t.wMinute);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

} // namespace

MessagingProgram::MessagingProgram(ce::HINSTANCE instance, std::u16string commandLine)
    : SmallProgram(instance, Look{kMessagingClass, kMessagingTitle, u"Text Messages: Inbox", {}}),
      m_commandLine(std::move(commandLine)) {}

MessagingProgram::~MessagingProgram() { StopFollowing(); }

bool MessagingProgram::Create() {
    if (!SmallProgram::Create())
        return false;
    // A message that arrives while the inbox shows appears at once; the first paint comes after this.
    ce::RegistryNotifyWindow(ce::HKEY_CURRENT_USER, kInboxKey, kInboxCountValue, window(), kInboxChanged, 0, nullptr,
                             &m_inboxNotification);
    return true;
}

int MessagingProgram::Main(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    RecordStart(u"Messaging", commandLine);
    // The start is already recorded here, so a second copy can end before it makes a window or a
    // notification of its own.
    if (BringForward(kMessagingClass))
        return 0;
    MessagingProgram program(instance, commandLine);
    if (!program.Create())
        return 1;
    return program.Run();
}

void MessagingProgram::StopFollowing() {
    if (m_inboxNotification)
        ce::RegistryCloseNotification(m_inboxNotification);
    // Clearing the handle makes a second call harmless: WM_DESTROY closes the notification, and
    // the destructor then finds nothing to close.
    m_inboxNotification = ce::HREGNOTIFY{};
}

bool MessagingProgram::OnMessage(ce::UINT message, ce::WPARAM, ce::LPARAM, ce::LRESULT& result) {
    if (message == kInboxChanged) {
        ce::InvalidateRect(window(), nullptr, ce::FALSE);
        result = 0;
        return true;
    }
    if (message == ce::WM_DESTROY)
        StopFollowing(); // and the frame ends the loop
    // WM_DESTROY is reported as not handled on purpose, so that the base class still acts on it.
    return false;
}

void MessagingProgram::PaintBody(ce::HDC dc, const ce::RECT& client, int top) {
    const int s = StockScale();
    // Newest first: the sender and the time it came, and the text below.
    const int textLine = (kTextFont + 4) * s;
    // The footer takes the bottom line and limits the messages above it. At scale 1 in a client
    // area 320 high it runs from 299 to 314, and no message starts at 299 or below.
    ce::RECT footer{kMargin * s, client.bottom - textLine - kMargin * s, client.right - kMargin * s,
                    client.bottom - kMargin * s};
    const std::vector<InboxMessage> messages = InboxMessages();
    if (messages.empty()) {
        ce::RECT line{kMargin * s, top, client.right - kMargin * s, top + textLine};
        DrawLabel(dc, u"No messages.", line, ce::DT_LEFT | ce::DT_SINGLELINE, kTextFont * s, false, kMuted);
    }
    for (auto it = messages.rbegin(); it != messages.rend() && top < footer.top; ++it) {
        ce::RECT heading{kMargin * s, top, client.right - kMargin * s, top + textLine};
        DrawLabel(dc, it->from, heading, ce::DT_LEFT | ce::DT_SINGLELINE, kTextFont * s, true, kText);
        DrawLabel(dc, TimeOfDay(it->received), heading, ce::DT_RIGHT | ce::DT_SINGLELINE, kTextFont * s, false,
                  kMuted);
        ce::RECT body{kMargin * s, top + textLine, client.right - kMargin * s, footer.top};
        // The text is measured over all the room left and then cut at the footer, so a long
        // message is clipped rather than drawn over it.
        const int height = MeasureLabel(dc, it->text, body, ce::DT_LEFT | ce::DT_WORDBREAK, kTextFont * s);
        body.bottom = std::min(footer.top, body.top + height);
        DrawLabel(dc, it->text, body, ce::DT_LEFT | ce::DT_WORDBREAK, kTextFont * s, false, kText);
        top = body.bottom + kMargin * s;
        // The rule is one pixel high, about midway in the gap between two messages: at scale 1, a
        // text ending at 100 puts the next message at 106 and the rule from 102 to 103.
        ce::RECT rule{kMargin * s, top - kMargin * s / 2 - 1, client.right - kMargin * s, top - kMargin * s / 2};
        Fill(dc, rule, kRule);
    }
    DrawLabel(dc, u"Opened with: " + m_commandLine, footer, ce::DT_LEFT | ce::DT_SINGLELINE, kTextFont * s, false,
              kMuted);
}

} // namespace travona::stock
