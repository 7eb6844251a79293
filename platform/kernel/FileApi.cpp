/*
 * Implements the Win32 file calls for device programs on top of the device's FileSystem and POSIX
 * descriptors. Calls that take a path go to the FileSystem, while calls that take a handle first
 * look up the kernel object behind it and then work on its descriptor or listing. The device lock
 * is held just for that lookup; reads, writes and seeks then run under the object's own lock, so
 * slow host I/O does not hold up the kernel. Outcomes are reported through the thread's last
 * error, mostly by way of Result.
 */
#include "platform/kernel/FileApi.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelObject.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ce {

namespace {

// A file opened with CreateFile. Its own lock keeps one handle's position consistent when two
// threads use the same handle.
class FileObject final : public KernelObject {
  public:
    FileObject(FileSystem::OpenedFile file, bool read, bool write)
        : m_file(std::move(file)), m_read(read), m_write(write) {}

    int fd() const { return m_file.fd(); }
    // The access asked for at opening, checked before each transfer: POSIX reports a descriptor
    // opened the wrong way as EBADF, which would reach the program as ERROR_INVALID_HANDLE instead
    // of ERROR_ACCESS_DENIED.
    bool readable() const { return m_read; }
    bool writable() const { return m_write; }
    std::mutex& lock() { return m_lock; }

  private:
    FileSystem::OpenedFile m_file;
    bool m_read;
    bool m_write;
    std::mutex m_lock;
};

// A listing taken when the search starts; FindNextFile walks it.
class FindObject final : public KernelObject {
  public:
    explicit FindObject(std::vector<FileSystem::Entry> entries) : m_entries(std::move(entries)) {}
    // The pointer leads into m_entries, which does not change after construction, so it stays
    // valid as long as the caller keeps the object alive. Null means the listing is used up.
    const FileSystem::Entry* Next() {
        std::lock_guard guard(m_lock);
        return m_next < m_entries.size() ? &m_entries[m_next++] : nullptr;
    }

  private:
    std::vector<FileSystem::Entry> m_entries;
    std::size_t m_next = 0;
    std::mutex m_lock;
};

// Null on a thread without a device; the path calls answer that with ERROR_INVALID_PARAMETER.
FileSystem* Files() {
    return OnDeviceThread() ? &CurrentDevice().files() : nullptr;
}

// Gives null for an unknown handle and also for one of another kind, so a search handle passed to
// ReadFile is refused. The shared pointer keeps the object alive after the lock is released, even
// if another thread closes the handle meanwhile.
template <class T> std::shared_ptr<T> Lookup(HANDLE handle) {
    if (!OnDeviceThread())
        return nullptr;
    Device& device = CurrentDevice();
    std::lock_guard guard(device.lock());
    return std::dynamic_pointer_cast<T>(device.Object(handle));
}

// Sets the last error on success too, which clears whatever an earlier call left there.
BOOL Result(DWORD error) {
    SetLastError(error);
    return error == ERROR_SUCCESS ? TRUE : FALSE;
}

// An entry carries just its write time, so all three times get that value. The size is split into
// halves: 0x140000000 bytes becomes high 1 and low 0x40000000.
void Fill(WIN32_FIND_DATA& data, const FileSystem::Entry& entry) {
    data = WIN32_FIND_DATA{};
    data.dwFileAttributes = entry.attributes;
    data.ftCreationTime = entry.write_time;
    data.ftLastAccessTime = entry.write_time;
    data.ftLastWriteTime = entry.write_time;
    data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(entry.size & 0xFFFFFFFF);
    // Leaves room for the terminator; a longer name is cut to MAX_PATH - 1 characters.
    const std::size_t n = std::min<std::size_t>(entry.name.size(), MAX_PATH - 1);
    std::copy_n(entry.name.begin(), n, data.cFileName);
    data.cFileName[n] = 0;
}

// Takes the errno value as an argument, so callers must read errno before another call can change
// it. Codes not listed become ERROR_ACCESS_DENIED.
DWORD ErrorFromErrno(int code) {
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

} // namespace

DWORD GetFileAttributes(LPCWSTR path) {
    FileSystem* files = Files();
    if (!files || !path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (const DWORD error = files->Attributes(path, attributes); error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    // Unlike the calls that go through Result, success leaves the last error untouched.
    return attributes;
}

BOOL CreateDirectory(LPCWSTR path, void*) {
    FileSystem* files = Files();
    return Result(files && path ? files->CreateDirectory(path) : ERROR_INVALID_PARAMETER);
}

BOOL RemoveDirectory(LPCWSTR path) {
    FileSystem* files = Files();
    return Result(files && path ? files->RemoveDirectory(path) : ERROR_INVALID_PARAMETER);
}

BOOL DeleteFile(LPCWSTR path) {
    FileSystem* files = Files();
    return Result(files && path ? files->DeleteFile(path) : ERROR_INVALID_PARAMETER);
}

BOOL MoveFile(LPCWSTR existing, LPCWSTR target) {
    return MoveFileEx(existing, target, 0);
}

BOOL MoveFileEx(LPCWSTR existing, LPCWSTR target, DWORD flags) {
    FileSystem* files = Files();
    if (!files || !existing || !target)
        return Result(ERROR_INVALID_PARAMETER);
    // Other flags have no effect here.
    const auto replace =
        (flags & MOVEFILE_REPLACE_EXISTING) ? FileSystem::Replace::Yes : FileSystem::Replace::No;
    return Result(files->Move(existing, target, replace));
}

BOOL CopyFile(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
    FileSystem* files = Files();
    if (!files || !existing || !target)
        return Result(ERROR_INVALID_PARAMETER);
    // The flag has the opposite sense to Replace: a true failIfExists means an existing target is
    // not replaced.
    return Result(
        files->Copy(existing, target, failIfExists ? FileSystem::Replace::No : FileSystem::Replace::Yes));
}

HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* data) {
    FileSystem* files = Files();
    if (!files || !pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<FileSystem::Entry> entries;
    if (const DWORD error = files->Find(pattern, entries); error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(std::move(entries));
    // The first entry is consumed here, so FindNextFile continues with the second. This relies on
    // Find returning an error, not an empty list, when nothing matches.
    Fill(*data, *find->Next());
    SetLastError(ERROR_SUCCESS);
    return CurrentDevice().AddHandle(std::move(find));
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data) {
    const auto object = Lookup<FindObject>(find);
    if (!object || !data)
        return Result(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    const FileSystem::Entry* entry = object->Next();
    if (!entry)
        return Result(ERROR_NO_MORE_FILES);
    Fill(*data, *entry);
    return Result(ERROR_SUCCESS);
}

BOOL FindClose(HANDLE find) {
    // The lookup comes first so that a handle of another kind, such as an open file, is not closed
    // through this call.
    if (!Lookup<FindObject>(find) || !CurrentDevice().CloseHandle(find))
        return Result(ERROR_INVALID_HANDLE);
    return TRUE;
}

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    FileSystem* files = Files();
    using Disposition = FileSystem::Disposition;
    Disposition how = Disposition::OpenExisting;
    switch (disposition) {
    case CREATE_NEW:
        how = Disposition::CreateNew;
        break;
    case CREATE_ALWAYS:
        how = Disposition::CreateAlways;
        break;
    case OPEN_EXISTING:
        how = Disposition::OpenExisting;
        break;
    case OPEN_ALWAYS:
        how = Disposition::OpenAlways;
        break;
    case TRUNCATE_EXISTING:
        how = (access & GENERIC_WRITE) ? Disposition::TruncateExisting : Disposition::OpenExisting;
        break;
    default:
        // An unknown disposition is sent to the shared parameter check below by clearing the
        // pointer.
        files = nullptr;
    }
    // Truncating changes the file, so it needs GENERIC_WRITE; without it the call fails before
    // anything is opened.
    if (!files || !path || (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    DWORD error = ERROR_SUCCESS;
    bool existed = false;
    auto file = files->Open(path, FileSystem::OpenRequest{read, write, false, how}, error, &existed);
    if (!file) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // Opening over an existing file succeeds and says so, as the phone does.
    const bool reportExisting =
        existed && (how == Disposition::CreateAlways || how == Disposition::OpenAlways);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return CurrentDevice().AddHandle(std::make_shared<FileObject>(std::move(file), read, write));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void*) {
    // Zeroed before any check, so a failed call does not leave an old count with the caller.
    if (bytesRead)
        *bytesRead = 0;
    const auto object = Lookup<FileObject>(file);
    if (!object)
        return Result(ERROR_INVALID_HANDLE);
    if (!object->readable())
        return Result(ERROR_ACCESS_DENIED);
    if (!buffer && bytesToRead > 0)
        return Result(ERROR_INVALID_PARAMETER);
    std::lock_guard guard(object->lock());
    auto* out = static_cast<char*>(buffer);
    DWORD done = 0;
    // One read may return less than asked, so it repeats until the request is filled or the file
    // ends. With 10 bytes left and 64 asked for, the first pass gets 10, the second gets 0, and
    // the call succeeds with 10; at the end of the file it succeeds with 0.
    while (done < bytesToRead) {
        const ssize_t n = ::read(object->fd(), out + done, bytesToRead - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Result(ErrorFromErrno(errno));
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    if (bytesRead)
        *bytesRead = done;
    return Result(ERROR_SUCCESS);
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void*) {
    if (bytesWritten)
        *bytesWritten = 0;
    const auto object = Lookup<FileObject>(file);
    if (!object)
        return Result(ERROR_INVALID_HANDLE);
    if (!object->writable())
        return Result(ERROR_ACCESS_DENIED);
    if (!buffer && bytesToWrite > 0)
        return Result(ERROR_INVALID_PARAMETER);
    // Held over the whole loop, so a request that takes several writes is not interleaved with
    // another thread's use of the same handle.
    std::lock_guard guard(object->lock());
    const auto* in = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < bytesToWrite) {
        const ssize_t n = ::write(object->fd(), in + done, bytesToWrite - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Bytes written before the failure are still reported, since the file position has
            // already moved past them.
            if (bytesWritten)
                *bytesWritten = done;
            // A write that returns 0 sets no errno; it is treated as a full disk, which also keeps
            // the loop from spinning.
            return Result(ErrorFromErrno(n < 0 ? errno : ENOSPC));
        }
        done += static_cast<DWORD>(n);
    }
    if (bytesWritten)
        *bytesWritten = done;
    return Result(ERROR_SUCCESS);
}

// Works out the target from a base and the signed offset, and moves just once that is known to be
// valid, so a refused seek leaves the position where it was.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD origin) {
    const auto object = Lookup<FileObject>(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // Without the high half the distance is a signed 32-bit number; with it, the two form one
    // signed 64-bit number.
    const std::int64_t offset =
        distanceHigh ? static_cast<std::int64_t>(
                           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                           static_cast<std::uint32_t>(distance))
                     : static_cast<std::int64_t>(distance);
    int whence = SEEK_SET;
    switch (origin) {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    std::lock_guard guard(object->lock());
    off_t base = 0;
    if (whence == SEEK_CUR) {
        base = ::lseek(object->fd(), 0, SEEK_CUR);
    } else if (whence == SEEK_END) {
        struct stat st {};
        base = ::fstat(object->fd(), &st) == 0 ? st.st_size : -1;
    }
    if (base < 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    // Checked here to give the Win32 error for it; lseek would fail with EINVAL, which maps to
    // ERROR_INVALID_PARAMETER. From position 5, an offset of -6 is refused and -5 goes to the
    // start.
    if (static_cast<std::int64_t>(base) + offset < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = ::lseek(object->fd(), static_cast<off_t>(base + offset), SEEK_SET);
    if (position < 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so a caller needs the
    // cleared last error to tell success from failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<std::uint64_t>(position) & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    const auto object = Lookup<FileObject>(file);
    struct stat st {};
    // Asks the descriptor for the size without touching the file position, so the object's lock is
    // not needed.
    if (!object || ::fstat(object->fd(), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file) {
    const auto object = Lookup<FileObject>(file);
    if (!object)
        return Result(ERROR_INVALID_HANDLE);
    if (!object->writable())
        return Result(ERROR_ACCESS_DENIED);
    // Covers both the position query and the truncation, so another thread cannot move the
    // position in between.
    std::lock_guard guard(object->lock());
    const off_t position = ::lseek(object->fd(), 0, SEEK_CUR);
    // Cuts the file at the current position, or extends it with zero bytes when the position lies
    // past the end.
    if (position < 0 || ::ftruncate(object->fd(), position) != 0)
        return Result(ErrorFromErrno(errno));
    return Result(ERROR_SUCCESS);
}

BOOL FlushFileBuffers(HANDLE file) {
    const auto object = Lookup<FileObject>(file);
    if (!object)
        return Result(ERROR_INVALID_HANDLE);
    return Result(::fdatasync(object->fd()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno));
}

} // namespace ce
