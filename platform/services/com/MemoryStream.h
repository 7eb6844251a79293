#pragma once
// A stream over bytes in memory. A stream opened on a stored property hands its bytes to the owner
// at Commit; until then its writes touch nothing else, so a copy that stops half-way changes no
// stored value.

#include "platform/services/com/Stream.h"

#include <functional>
#include <vector>

namespace ce {

enum class StreamAccess { Read, ReadWrite };

class MemoryStream final : public IStream {
  public:
    // Seeking and sizing beyond this are refused, as a store refuses a property it cannot hold.
    static constexpr std::uint64_t kMaxSize = 64u * 1024u * 1024u;

    using CommitHandler = std::function<HRESULT(const std::vector<BYTE>& bytes)>;

    MemoryStream(std::vector<BYTE> bytes, StreamAccess access, CommitHandler onCommit = {});

    HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override;
    HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT Commit(DWORD flags) override;
    HRESULT Revert() override;
    HRESULT Stat(STATSTG* stat, DWORD flags) override;

    const std::vector<BYTE>& bytes() const { return m_bytes; }

  private:
    std::vector<BYTE> m_bytes;
    std::vector<BYTE> m_committed;
    std::uint64_t m_position = 0;
    StreamAccess m_access;
    CommitHandler m_onCommit;
};

} // namespace ce
