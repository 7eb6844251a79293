#pragma once
// A file handle that closes itself however a write ends, and can be closed early to learn whether
// the close (which flushes) succeeded.

#include "platform/kernel/Kernel.h"

namespace skyfetch {

class FileHandle {
public:
    explicit FileHandle(ce::HANDLE handle) : m_handle(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool ok() const { return m_handle != ce::INVALID_HANDLE_VALUE && static_cast<bool>(m_handle); }
    ce::HANDLE get() const { return m_handle; }
    bool Close() {
        if (!ok())
            return true;
        const bool closed = ce::CloseHandle(m_handle) != ce::FALSE;
        m_handle = ce::INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    ce::HANDLE m_handle;
};

} // namespace skyfetch
