#pragma once
// Point-to-point message queues: a bounded queue of byte messages between a writer and a reader,
// waitable while it holds messages. The power manager announces its events through them.

#include "platform/kernel/Types.h"

namespace ce {

struct MSGQUEUEOPTIONS {
    DWORD dwSize = sizeof(MSGQUEUEOPTIONS);
    DWORD dwFlags = 0;
    DWORD dwMaxMessages = 0; // 0: no limit
    DWORD cbMaxMessage = 0;
    BOOL bReadAccess = TRUE;
};
static_assert(sizeof(MSGQUEUEOPTIONS) == 20);

inline constexpr DWORD MSGQUEUE_NOPRECOMMIT = 0x00000001;
inline constexpr DWORD MSGQUEUE_ALLOW_BROKEN = 0x00000002;
inline constexpr DWORD MSGQUEUE_MSGALERT = 0x00000001;

// An unnamed queue, or one end of a named queue (the other end opens the same name).
HANDLE CreateMsgQueue(LPCWSTR name, const MSGQUEUEOPTIONS* options);
BOOL ReadMsgQueue(HANDLE queue, void* buffer, DWORD bufferSize, DWORD* bytesRead, DWORD timeout, DWORD* flags);
BOOL WriteMsgQueue(HANDLE queue, const void* buffer, DWORD size, DWORD timeout, DWORD flags);
// Closing a queue wakes whoever waits to read from it; the read then fails.
BOOL CloseMsgQueue(HANDLE queue);

} // namespace ce
