#pragma once
// The connection manager: maps an address to the network that reaches it, and establishes, watches
// and releases connections to that network. A connection handle is a kernel handle that is signalled
// whenever its status changes; ConnMgrConnectionStatus reads the status last delivered.
//
// The device's network condition (console `network on|dial|off`) decides what happens: "on" has a
// path already, "dial" has one only once a dial-up connection is up, "off" has none. A dial-up
// connection passes through a waiting status before it is connected; each status is delivered by one
// wait on the handle.

#include "platform/kernel/Types.h"
#include "platform/services/com/Com.h"

namespace ce {

// Parameters that CONNMGR_CONNECTIONINFO::dwParams marks as valid.
inline constexpr DWORD CONNMGR_PARAM_GUIDDESTNET = 0x1;
inline constexpr DWORD CONNMGR_PARAM_MAXCOST = 0x2;
inline constexpr DWORD CONNMGR_PARAM_MINRCVBW = 0x4;
inline constexpr DWORD CONNMGR_PARAM_MAXCONNLATENCY = 0x8;

inline constexpr DWORD CONNMGR_FLAG_PROXY_HTTP = 0x1;

inline constexpr DWORD CONNMGR_PRIORITY_USERINTERACTIVE = 0x08000;

// Statuses. Bit 0x10 is "connected", bit 0x20 "disconnected or failed", bit 0x40 "waiting".
inline constexpr DWORD CONNMGR_STATUS_UNKNOWN = 0x00;
inline constexpr DWORD CONNMGR_STATUS_CONNECTED = 0x10;
inline constexpr DWORD CONNMGR_STATUS_DISCONNECTED = 0x20;
inline constexpr DWORD CONNMGR_STATUS_CONNECTIONFAILED = 0x21;
inline constexpr DWORD CONNMGR_STATUS_CONNECTIONCANCELED = 0x22;
inline constexpr DWORD CONNMGR_STATUS_CONNECTIONDISABLED = 0x23;
inline constexpr DWORD CONNMGR_STATUS_NOPATHTODESTINATION = 0x24;
inline constexpr DWORD CONNMGR_STATUS_WAITINGFORPATH = 0x25;
inline constexpr DWORD CONNMGR_STATUS_WAITINGCONNECTION = 0x40;

// The network that every address maps to: the Internet.
inline constexpr GUID IID_DestNetInternet{
    0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};

struct CONNMGR_CONNECTIONINFO {
    DWORD cbSize = 0;
    DWORD dwParams = 0;
    DWORD dwFlags = 0;
    DWORD dwPriority = 0;
    BOOL bExclusive = FALSE;
    BOOL bDisabled = FALSE; // TRUE: only ask whether a path exists, never dial
    GUID guidDestNet;
    HWND hWnd;
    UINT uMsg = 0;
    LPARAM lParam = 0;
    ULONG ulMaxCost = 0;
    ULONG ulMinRcvBw = 0;
    ULONG ulMaxConnLatency = 0;
};

// E_INVALIDARG for an address without a scheme ("http://...").
HRESULT ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index);
HRESULT ConnMgrEstablishConnection(const CONNMGR_CONNECTIONINFO* info, HANDLE* connection);
HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status);
// A non-zero `cache` lets the manager keep the connection for later requests.
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache);

} // namespace ce
