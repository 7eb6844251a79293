#pragma once
// Remote access: the dial-up connections that are up, and hanging them up.

#include "platform/kernel/Types.h"

namespace ce {

struct RasTag;
using HRASCONN = Handle<RasTag>;

inline constexpr int RAS_MaxEntryName = 20;

struct RASCONN {
    DWORD dwSize = sizeof(RASCONN);
    HRASCONN hrasconn;
    WCHAR szEntryName[RAS_MaxEntryName + 1] = {};
};

inline constexpr DWORD ERROR_BUFFER_TOO_SMALL = 603;
inline constexpr DWORD ERROR_INVALID_SIZE = 632;
inline constexpr DWORD ERROR_NO_CONNECTION = 668;

// `*size` is the buffer's size in bytes (on return, what the list needs); the first entry's dwSize
// must be sizeof(RASCONN).
DWORD RasEnumConnections(RASCONN* connections, DWORD* size, DWORD* count);
DWORD RasHangUp(HRASCONN connection);

} // namespace ce
