#pragma once
// Downloading an address to a file, over real HTTP. Only http and https addresses are fetched. The
// caller may watch the transfer through a status callback, and abandon it by answering E_ABORT: the
// transfer then stops at once, the partly written file is removed and the call fails. A transfer
// whose thread is ended stops the same way.

#include "platform/kernel/Types.h"
#include "platform/services/com/Com.h"

namespace ce {

inline constexpr HRESULT E_ABORT = MakeResult(0x80004004u);
inline constexpr HRESULT INET_E_CANNOT_CONNECT = MakeResult(0x800C0004u);
inline constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = MakeResult(0x800C0005u);
inline constexpr HRESULT INET_E_DOWNLOAD_FAILURE = MakeResult(0x800C0008u);
inline constexpr HRESULT INET_E_INVALID_URL = MakeResult(0x800C0002u);

inline constexpr ULONG BINDSTATUS_CONNECTING = 2;
inline constexpr ULONG BINDSTATUS_BEGINDOWNLOADDATA = 4;
inline constexpr ULONG BINDSTATUS_DOWNLOADINGDATA = 5;
inline constexpr ULONG BINDSTATUS_ENDDOWNLOADDATA = 6;

class IBindStatusCallback : public IUnknown {
public:
    // Called often while the transfer runs, also while it waits for the server; any failure code
    // (E_ABORT) abandons the transfer.
    virtual HRESULT OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR statusText) = 0;
};

// The target is a device path; it is replaced only by a complete download.
HRESULT URLDownloadToFile(IUnknown* caller, LPCWSTR url, LPCWSTR fileName, DWORD reserved,
                          IBindStatusCallback* callback);

} // namespace ce
