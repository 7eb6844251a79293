#pragma once
// Calls on the telephony line: the messages that tell an application of a new call and of each change
// of a call's state, the states themselves, and the older initialisation that always reports through
// a callback. The events reach the callback on the telephony service's own thread in the
// application's process, never on the thread that initialised.

#include "platform/services/telephony/Line.h"

namespace ce {

struct CallTag;
using HCALL = Handle<CallTag>;

// Messages to the callback. For LINE_CALLSTATE the device argument is the call, param1 the new state,
// param2 the state's detail (the disconnect mode, say); for LINE_APPNEWCALL the device argument is
// the line, param1 the address, param2 the new call and param3 the application's privilege on it.
inline constexpr DWORD LINE_CALLSTATE = 2;
inline constexpr DWORD LINE_APPNEWCALL = 23;

// Call states, one bit each.
inline constexpr DWORD LINECALLSTATE_IDLE = 0x00000001;
inline constexpr DWORD LINECALLSTATE_OFFERING = 0x00000002;
inline constexpr DWORD LINECALLSTATE_ACCEPTED = 0x00000004;
inline constexpr DWORD LINECALLSTATE_CONNECTED = 0x00000100;
inline constexpr DWORD LINECALLSTATE_DISCONNECTED = 0x00004000;

inline constexpr DWORD LINECONNECTEDMODE_ACTIVE = 0x00000001;
inline constexpr DWORD LINEDISCONNECTMODE_NORMAL = 0x00000001;

// The media mode of a spoken call, which the phone program owns.
inline constexpr DWORD LINEMEDIAMODE_INTERACTIVEVOICE = 0x00000004;

// The phone has one address on its line.
inline constexpr DWORD kCellularAddress = 0;

// Telephony 1.x initialisation: events always through the callback, at the newest version.
LONG lineInitialize(HLINEAPP* lineApp, HINSTANCE instance, LINECALLBACK callback, LPCWSTR appName,
                    DWORD* numDevs);

} // namespace ce
