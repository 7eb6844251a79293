#pragma once
// The SMS inbox of the phone's messaging program, kept in the registry so that it survives a restart
// and the messaging program sees each arrival through a notification:
//   HKEY_CURRENT_USER\Software\Travona Emulator\Messaging\Inbox
//     "Count"    REG_DWORD  how many messages the inbox holds; written last, after the message
//     1, 2, ...  one subkey per message, oldest first, each with
//                "From" and "Text" (REG_SZ) and "Received" (REG_SZ, YYYY-MM-DDTHH:MM:SS local time)
// Called on a device thread or inside a host scope.

#include "platform/kernel/Types.h"

#include <string>
#include <vector>

namespace travona::stock {

inline constexpr const char16_t* kInboxKey = u"Software\\Travona Emulator\\Messaging\\Inbox";
inline constexpr const char16_t* kInboxCountValue = u"Count";

struct InboxMessage {
    std::u16string from;
    std::u16string text;
    ce::SYSTEMTIME received;
};

// False when the registry cannot take it; then the inbox is as it was.
bool AddInboxMessage(const InboxMessage& message);
// Oldest first.
std::vector<InboxMessage> InboxMessages();

} // namespace travona::stock
