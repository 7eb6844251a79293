/*
 * Implements a seekable byte stream on a vector, with a second copy holding the last committed
 * state. Reads, writes and resizing work on m_bytes at the shared m_position; Commit offers those
 * bytes to the handler and then makes them the new baseline, and Revert goes back to that
 * baseline. The class takes no lock of its own.
 */
#include "platform/services/com/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace ce {

// m_committed is copied from m_bytes, not from the parameter, which has been moved from by then.
// This relies on m_bytes being declared first.
MemoryStream::MemoryStream(std::vector<BYTE> bytes, StreamAccess access, CommitHandler onCommit)
    : m_bytes(std::move(bytes)), m_committed(m_bytes), m_access(access), m_onCommit(std::move(onCommit)) {}

HRESULT MemoryStream::Read(void* buffer, ULONG bytes, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && bytes > 0)
        return STG_E_INVALIDPOINTER;
    // The position may lie past the end after a Seek or a shrinking SetSize; nothing is available
    // then. With 10 bytes and position 8, a read of 5 copies 2 and returns S_FALSE.
    std::uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    auto count = static_cast<ULONG>(std::min<std::uint64_t>(bytes, available));
    if (count > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    if (read)
        *read = count;
    return count < bytes ? S_FALSE : S_OK;
}

HRESULT MemoryStream::Write(const void* buffer, ULONG bytes, ULONG* written) {
    if (written)
        *written = 0;
    if (m_access != StreamAccess::ReadWrite)
        return STG_E_ACCESSDENIED;
    if (!buffer && bytes > 0)
        return STG_E_INVALIDPOINTER;
    std::uint64_t end = m_position + bytes;
    if (end > kMaxSize)
        return E_OUTOFMEMORY;
    // Growing fills any gap with zeros: writing 2 bytes at position 6 of a 4-byte stream makes it
    // 8 long, with bytes 4 and 5 zero.
    if (end > m_bytes.size())
        m_bytes.resize(end);
    if (bytes > 0)
        std::memcpy(m_bytes.data() + m_position, buffer, bytes);
    m_position = end;
    if (written)
        *written = bytes;
    return S_OK;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    std::int64_t base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<std::int64_t>(m_position);
        break;
    case STREAM_SEEK_END:
        base = static_cast<std::int64_t>(m_bytes.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    constexpr auto kMax = static_cast<std::int64_t>(kMaxSize);
    // The move itself is bounded before it is added to the base, so the sum cannot overflow. A
    // refused seek leaves the position alone.
    if (move.QuadPart < -kMax || move.QuadPart > kMax || base + move.QuadPart < 0 ||
        base + move.QuadPart > kMax)
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<std::uint64_t>(base + move.QuadPart);
    if (newPosition)
        newPosition->QuadPart = m_position;
    return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER size) {
    if (m_access != StreamAccess::ReadWrite)
        return STG_E_ACCESSDENIED;
    if (size.QuadPart > kMaxSize)
        return E_OUTOFMEMORY;
    // The position stays where it is, even when the stream becomes shorter than that.
    m_bytes.resize(size.QuadPart);
    return S_OK;
}

HRESULT MemoryStream::Commit(DWORD) {
    if (m_access != StreamAccess::ReadWrite)
        return S_OK; // nothing can have changed
    if (m_onCommit) {
        // When the handler fails, the baseline stays as it was, so Revert still returns to the
        // last successful commit; the pending bytes are kept as well.
        HRESULT hr = m_onCommit(m_bytes);
        if (FAILED(hr))
            return hr;
    }
    m_committed = m_bytes;
    return S_OK;
}

HRESULT MemoryStream::Revert() {
    m_bytes = m_committed;
    // The restored bytes may be fewer than the current ones, so the position is pulled back to
    // their end at most.
    m_position = std::min<std::uint64_t>(m_position, m_bytes.size());
    return S_OK;
}

HRESULT MemoryStream::Stat(STATSTG* stat, DWORD) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    stat->cbSize.QuadPart = m_bytes.size();
    stat->grfMode = m_access == StreamAccess::ReadWrite ? STGM_READWRITE : STGM_READ;
    return S_OK;
}

} // namespace ce
