/*
 * Declares the abstract stream interface with the seek origins, mode flags and size record that
 * its calls exchange.
 */
#pragma once
// A byte stream object: the contact picture property opens as one and the imaging library reads
// pictures from one.

#include "platform/services/com/Com.h"

#include <cstdint>

namespace ce {

// Signed, so that a seek can move backwards; sizes and resulting positions use the unsigned form
// below.
struct LARGE_INTEGER {
    std::int64_t QuadPart = 0;
};
struct ULARGE_INTEGER {
    std::uint64_t QuadPart = 0;
};

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;
inline constexpr DWORD STGC_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STGM_READ = 0x0;
inline constexpr DWORD STGM_READWRITE = 0x2;

struct STATSTG {
    ULARGE_INTEGER cbSize;
    DWORD grfMode = 0;
};

// The virtual base gives an object that implements several such interfaces a single IUnknown, and
// its virtual destructor makes the types polymorphic, which the dynamic cast in QueryInterface
// needs.
class IStream : public virtual IUnknown {
  public:
    virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) = 0;
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
};

} // namespace ce
