#pragma once
// What the telephony phone and line services have in common: versions, how an application is told
// of events, and the string format of capability structures.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <functional>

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

// What lines and phones hand their applications alike: the callback that tells of events, the
// parameters of initialisation and the id of a negotiated extension. Each service names them in its
// own words (LINECALLBACK, PHONEINITIALIZEEXPARAMS, ...).
using TapiCallback = std::function<void(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                                        DWORD_PTR param2, DWORD_PTR param3)>;

struct TapiInitializeExParams {
    DWORD dwTotalSize = sizeof(TapiInitializeExParams);
    DWORD dwNeededSize = 0;
    DWORD dwUsedSize = 0;
    DWORD dwOptions = 0;
    struct {
        HANDLE hEvent; // set by the service when dwOptions asks for an event
    } Handles;
    DWORD dwCompletionKey = 0;
};

struct TapiExtensionId {
    DWORD dwExtensionID0 = 0;
    DWORD dwExtensionID1 = 0;
    DWORD dwExtensionID2 = 0;
    DWORD dwExtensionID3 = 0;
};

} // namespace ce
