#pragma once
// What the telephony phone and line services have in common: versions, how an application is told
// of events, and the string format of capability structures.

#include "platform/kernel/Types.h"

#include <cstdint>

namespace ce {

using DWORD_PTR = std::uintptr_t;

// Telephony 2.0 is the newest the phone speaks; 1.4 is the oldest it still negotiates down to.
inline constexpr DWORD TAPI_CURRENT_VERSION = 0x00020000;
inline constexpr DWORD TAPI_OLDEST_VERSION = 0x00010004;

inline constexpr DWORD STRINGFORMAT_ASCII = 1;
inline constexpr DWORD STRINGFORMAT_UNICODE = 3;

// Telephony calls answer 0 for success, a negative error code, or (for requests that complete
// later) a positive request id.
using TAPIRESULT = LONG;

} // namespace ce
