#pragma once
// The telephony line service and the phone's cellular extensions to it. The phone has one line
// device, 0, the cellular line; its radio can be absent, off or on.

#include "platform/services/telephony/Tapi.h"

namespace ce {

struct LineAppTag;
struct LineTag;
using HLINEAPP = Handle<LineAppTag>;
using HLINE = Handle<LineTag>;

// Errors, as negative numbers in a LONG.
inline constexpr LONG LINEERR_BADDEVICEID = static_cast<LONG>(0x80000002u);
inline constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x8000000Cu);
inline constexpr LONG LINEERR_INCOMPATIBLEEXTVERSION = static_cast<LONG>(0x8000000Du);
inline constexpr LONG LINEERR_INVALAPPHANDLE = static_cast<LONG>(0x80000014u);
inline constexpr LONG LINEERR_INVALLINEHANDLE = static_cast<LONG>(0x8000002Bu);
inline constexpr LONG LINEERR_INVALMEDIAMODE = static_cast<LONG>(0x8000002Fu);
inline constexpr LONG LINEERR_INVALPARAM = static_cast<LONG>(0x80000032u);
inline constexpr LONG LINEERR_INVALPOINTER = static_cast<LONG>(0x80000035u);
inline constexpr LONG LINEERR_INVALPRIVSELECT = static_cast<LONG>(0x80000036u);
inline constexpr LONG LINEERR_OPERATIONUNAVAIL = static_cast<LONG>(0x80000049u);
inline constexpr LONG LINEERR_STRUCTURETOOSMALL = static_cast<LONG>(0x8000004Du);

// How the service tells the application of events.
inline constexpr DWORD LINEINITIALIZEEXOPTION_USEHIDDENWINDOW = 1; // through the callback
inline constexpr DWORD LINEINITIALIZEEXOPTION_USEEVENT = 2;        // an event it signals

inline constexpr DWORD LINECALLPRIVILEGE_NONE = 0x1;
inline constexpr DWORD LINECALLPRIVILEGE_MONITOR = 0x2;
inline constexpr DWORD LINECALLPRIVILEGE_OWNER = 0x4;

using LINECALLBACK = TapiCallback;
using LINEINITIALIZEEXPARAMS = TapiInitializeExParams;
using LINEEXTENSIONID = TapiExtensionId;

// Parameters of a call to be made or monitored; no program here passes any yet.
struct LINECALLPARAMS;

// apiVersion: in, the highest version the application knows (at least 2.0); out, the service's.
LONG lineInitializeEx(HLINEAPP* lineApp, HINSTANCE instance, LINECALLBACK callback, LPCWSTR friendlyAppName,
                      DWORD* numDevs, DWORD* apiVersion, LINEINITIALIZEEXPARAMS* params);
LONG lineShutdown(HLINEAPP lineApp);
LONG lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD deviceId, DWORD apiLowVersion, DWORD apiHighVersion,
                             DWORD* apiVersion, LINEEXTENSIONID* extensionId);
// privileges: LINECALLPRIVILEGE_NONE, _MONITOR or _OWNER; owners name the media modes they take.
LONG lineOpen(HLINEAPP lineApp, DWORD deviceId, HLINE* line, DWORD apiVersion, DWORD extVersion,
              DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes,
              const LINECALLPARAMS* callParams);
LONG lineClose(HLINE line);

// The cellular extensions. The equipment state is how much of the radio is on.
inline constexpr DWORD LINEEQUIPSTATE_MINIMUM = 1; // radio off
inline constexpr DWORD LINEEQUIPSTATE_RXONLY = 2;
inline constexpr DWORD LINEEQUIPSTATE_TXONLY = 3;
inline constexpr DWORD LINEEQUIPSTATE_NOTXRX = 4;
inline constexpr DWORD LINEEQUIPSTATE_FULL = 5; // radio on

// Whether the phone has a radio it can switch: on when the radio is present.
inline constexpr DWORD LINERADIOSUPPORT_OFF = 1;
inline constexpr DWORD LINERADIOSUPPORT_ON = 2;
inline constexpr DWORD LINERADIOSUPPORT_UNKNOWN = 3;

inline constexpr DWORD LINEREGMODE_AUTOMATIC = 1;
inline constexpr DWORD LINEREGMODE_MANUAL = 2;
inline constexpr DWORD LINEREGMODE_MANAUTO = 3;

inline constexpr DWORD LINEOPFORMAT_NONE = 0;

LONG lineGetEquipmentState(HLINE line, DWORD* equipState, DWORD* radioSupport);
// Both complete before they return; the answer is their request id.
LONG lineSetEquipmentState(HLINE line, DWORD equipState);
LONG lineRegister(HLINE line, DWORD registerMode, LPCWSTR operatorName, DWORD operatorFormat);

} // namespace ce
