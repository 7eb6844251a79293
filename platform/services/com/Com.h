#pragma once
// The component system as the suite uses it: result codes, class and interface identifiers, the
// per-thread initialisation, and in-process creation. Objects are shared_ptr-owned, so releasing an
// interface is dropping the pointer; interfaces are abstract classes and asking an object for another
// of its interfaces is QueryInterface below.

#include "platform/kernel/Types.h"

#include <array>
#include <memory>

namespace ce {

using HRESULT = LONG;

constexpr HRESULT MakeResult(DWORD code) {
    return static_cast<HRESULT>(code);
}
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeResult(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = MakeResult(0x80004002u);
inline constexpr HRESULT E_POINTER = MakeResult(0x80004003u);
inline constexpr HRESULT E_FAIL = MakeResult(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = MakeResult(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = MakeResult(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeResult(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = MakeResult(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeResult(0x80040110u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeResult(0x80040154u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = MakeResult(0x800401F0u);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeResult(0x80030001u);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeResult(0x80030005u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeResult(0x80030009u);
inline constexpr HRESULT STG_E_REVERTED = MakeResult(0x80030102u);

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    std::array<BYTE, 8> Data4{};
    constexpr bool operator==(const GUID&) const = default;
};
using CLSID = GUID;
using IID = GUID;
using REFCLSID = const CLSID&;
using REFIID = const IID&;

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

class IUnknown {
  public:
    virtual ~IUnknown() = default;
};

// The calling thread's use of the component system, counted as the platform counts it: the first
// call answers S_OK, later ones S_FALSE, and each must be paired with CoUninitialize.
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();
bool CoIsInitialized();

// What every in-process creation checks before it looks at the class: an initialised thread, no
// aggregation, an in-process context.
HRESULT CoCheckCreation(const IUnknown* outer, DWORD context);

// Another interface of the same object; E_NOINTERFACE when it has none.
template <class To, class From>
HRESULT QueryInterface(const std::shared_ptr<From>& object, std::shared_ptr<To>* out) {
    if (!out)
        return E_POINTER;
    *out = std::dynamic_pointer_cast<To>(object);
    return *out ? S_OK : E_NOINTERFACE;
}

} // namespace ce
