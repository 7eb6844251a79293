#pragma once
// The device file system: a folder of the host that holds the phone's files under device paths.
// Device paths separate with "\" (a "/" is taken as one too), always start from the device root, and
// compare names without regard to case at every level. No path leaves the folder: ".." past the root
// is refused, and so is any component that is a symbolic link, so a link planted in the folder cannot
// lead out of it.
//
// The class holds only its root, so the device's threads share one object without a lock; each call
// works on the host's file system directly.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ce {

// What GetFileAttributes and the find calls report.
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Error codes of file calls that Types.h does not name.
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_DIRECTORY = 267;
inline constexpr DWORD ERROR_DISK_FULL = 112;

class FileSystem {
  public:
    enum class ResolveMode {
        MustExist, // every component, the last one too, must exist
        MayCreate, // the parent must exist; the last component may be new (its name is kept as given)
    };

    enum class Replace { No, Yes };

    enum class Disposition { OpenExisting, CreateNew, CreateAlways, OpenAlways, TruncateExisting };
    struct OpenRequest {
        bool read = true;
        bool write = false;
        bool append = false; // every write goes to the end of the file
        Disposition disposition = Disposition::OpenExisting;
    };

    // An open regular file of the host, closed when the object goes.
    class OpenedFile {
      public:
        OpenedFile() = default;
        explicit OpenedFile(int fd) : m_fd(fd) {}
        OpenedFile(OpenedFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
        OpenedFile& operator=(OpenedFile&& other) noexcept;
        ~OpenedFile();
        explicit operator bool() const { return m_fd >= 0; }
        int fd() const { return m_fd; }

      private:
        int m_fd = -1;
    };

    struct Entry {
        std::u16string name;
        DWORD attributes = 0;
        std::uint64_t size = 0;
        FILETIME write_time;
    };

    explicit FileSystem(std::filesystem::path hostRoot);

    const std::filesystem::path& host_root() const { return m_root; }

    // The host path of a device path, or nothing when the path is refused or (by the mode) missing.
    // `error` receives the reason as a Win32 error code.
    std::optional<std::filesystem::path> Resolve(std::u16string_view devicePath, ResolveMode mode,
                                                 DWORD* error = nullptr) const;
    // The device path of a host path inside the root ("\" for the root itself), empty when outside.
    std::u16string DevicePathOf(const std::filesystem::path& hostPath) const;

    // Each of these returns ERROR_SUCCESS or the Win32 error code of the failure.
    DWORD Attributes(std::u16string_view devicePath, DWORD& attributes) const;
    DWORD CreateDirectory(std::u16string_view devicePath) const;
    DWORD RemoveDirectory(std::u16string_view devicePath) const;
    DWORD DeleteFile(std::u16string_view devicePath) const;
    // Renames a file or folder. With Replace::Yes an existing file at the target is replaced in one
    // step, so a reader sees either the old or the new file, never a missing or partial one.
    DWORD Move(std::u16string_view from, std::u16string_view to, Replace replace) const;
    DWORD Copy(std::u16string_view from, std::u16string_view to, Replace replace) const;

    // Opens a regular file (never a folder, a link or a device node). `existed` tells whether the file
    // was there before, as CREATE_ALWAYS and OPEN_ALWAYS report it.
    OpenedFile Open(std::u16string_view devicePath, const OpenRequest& request, DWORD& error,
                    bool* existed = nullptr) const;

    // The entries of a folder whose names match a pattern with "*" and "?" (as the phone matches them:
    // "*.*" takes names without a dot too), sorted by name without regard to case. `pattern` is the
    // whole device path, "\Windows\*.cpl".
    DWORD Find(std::u16string_view pattern, std::vector<Entry>& found) const;

    // Case folding and pattern matching as the device file system does them.
    static bool NamesEqual(std::u16string_view a, std::u16string_view b);
    static bool MatchPattern(std::u16string_view pattern, std::u16string_view name);

  private:
    std::filesystem::path m_root;
};

} // namespace ce
