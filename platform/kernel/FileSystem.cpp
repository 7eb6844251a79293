/*
 * Maps device paths onto one host folder and carries out file operations there with POSIX calls,
 * giving results as device error codes. A path is split, each component is checked and matched
 * against the host folder ignoring case, and the host path that comes out goes to stat, open,
 * rename and the like. Names cross the boundary through strict UTF-8 conversion in both
 * directions. Paths are looked up afresh on each call, so the host may change between a check and
 * its use; Open and Move guard against that at the final system call.
 */
#include "platform/kernel/FileSystem.h"

#include "platform/kernel/Strings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ce {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kFileTimeUnitsPerSecond = 10'000'000;
constexpr std::uint64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr mode_t kNewFileMode = 0666; // narrowed by the host's umask
constexpr mode_t kNewFolderMode = 0777;
constexpr std::size_t kCopyChunk = 64 * 1024;

// Strict UTF-8 for host names: a device name with an unpaired surrogate has no host spelling, and a
// host name that is not UTF-8 has no device spelling, so neither is ever matched by accident.
bool EncodeUtf8(std::u16string_view text, std::string& out) {
    // A false return can leave part of the text in the output, so callers must use it only after
    // true.
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate counts only with a low one right after it; at the end of the text
            // or before any other unit the name is refused.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // The increment consumes the low surrogate, so the loop moves on past the pair. D83D
            // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, which is written below as F0 9F 98
            // 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

// Reads one sequence per pass: the lead byte gives the first bits and the number of continuation
// bytes. One bad sequence rejects the whole name, so no replacement characters can make two host
// names look alike.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        // The index of the sequence's last byte must lie inside the input. E2 82 alone has extra 2
        // and size 2, so 0 + 2 >= 2 rejects it before the loop below reads past the end.
        if (i + extra >= bytes.size())
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by the count of continuation bytes: the least code point that needs that length.
        // C0 AF decodes to 0x2F, below 0x80, and is refused; otherwise an overlong form could pass
        // for a slash. Encoded surrogates and values above 0x10FFFF are refused too.
        constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        if (c >= 0x10000) {
            // After the subtraction 20 bits remain: the upper ten go in the high surrogate, the
            // lower ten in the low one.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += extra + 1;
    }
    return out;
}

// Characters no name on the phone may hold.
bool ValidName(std::u16string_view name) {
    // Separators are in the list although SplitPath has already cut at them, so a name passed on
    // to the host cannot contain one.
    constexpr std::u16string_view kForbidden = u"<>:\"|?*\\/";
    return std::none_of(name.begin(), name.end(), [&](char16_t c) {
        return c < 0x20 || kForbidden.find(c) != std::u16string_view::npos;
    });
}

// The components of a device path with "." and ".." taken lexically; nothing when ".." would climb
// above the root.
std::optional<std::vector<std::u16string>> SplitPath(std::u16string_view path) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    // The test includes equality because a path ending in a separator leaves start at the size,
    // where substr still gives an empty part. The next step takes start past the size and ends the
    // loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos)
            end = path.size();
        const std::u16string_view part = path.substr(start, end - start);
        // Climbing is settled on the text alone, before any host lookup: "\a\.\b\..\c" becomes a,
        // c even if b does not exist. With nothing left to pop the path is refused.
        if (part == u"..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != u".") {
            // Empty parts come from leading, doubled or trailing separators and are dropped, so ""
            // and "\" both give an empty list, which Resolve turns into the root.
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// A folder entry as the host spells it, which can differ in case from the device name that found
// it.
struct Child {
    std::string host_name;
    fs::file_type type = fs::file_type::not_found;
};

// Uses lstat so that a link is reported as a link and not as what it points to. Any lstat failure,
// not just a missing entry, comes back as not_found.
fs::file_type TypeOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return fs::file_type::not_found;
    if (S_ISREG(st.st_mode))
        return fs::file_type::regular;
    if (S_ISDIR(st.st_mode))
        return fs::file_type::directory;
    return S_ISLNK(st.st_mode) ? fs::file_type::symlink : fs::file_type::unknown;
}

// The entry of `folder` that `name` names, ignoring case. The exact spelling is tried first, so the
// common case costs one lstat rather than a folder listing.
std::optional<Child> FindChild(const fs::path& folder, std::u16string_view name,
                               const std::string& hostName) {
    if (const auto type = TypeOf(folder / hostName);
        type != fs::file_type::not_found && type != fs::file_type::none)
        return Child{hostName, type};
    std::error_code ec;
    // When several host names differ only in case and none is the exact spelling, the first one
    // listed wins. A folder that cannot be listed gives the same result as one with no match.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        const auto decoded = DecodeUtf8(candidate);
        if (decoded && FileSystem::NamesEqual(*decoded, name))
            return Child{candidate, it->symlink_status(ec).type()};
    }
    return std::nullopt;
}

// Must be given errno before another call can change it. Codes not listed, such as EACCES or
// EROFS, become ERROR_ACCESS_DENIED.
DWORD ErrorFromErrno(int code) {
    switch (code) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

// Counts 100-nanosecond units from 1601. The Unix epoch gives 11644473600 * 10000000 =
// 0x019DB1DED53E8000, split into low 0xD53E8000 and high 0x019DB1DE. Seconds before 1970 are
// negative, but the unsigned addition wraps back to the right value.
FILETIME ToFileTime(const struct timespec& t) {
    const std::uint64_t units =
        (static_cast<std::uint64_t>(t.tv_sec) + kSecondsFrom1601To1970) * kFileTimeUnitsPerSecond +
        static_cast<std::uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(units & 0xFFFFFFFF), static_cast<DWORD>(units >> 32)};
}

// Compares device and inode, since two spellings can lead to one entry. False when either path
// cannot be examined.
bool SameEntry(const fs::path& a, const fs::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool Exists(const fs::path& path) {
    const auto type = TypeOf(path);
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// write may accept fewer bytes than asked, so the rest is sent again from where it stopped; an
// interrupted call is simply repeated. On a failed write errno is left for the caller.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// Closes the descriptor already held before taking the other's, and leaves -1 behind so that just
// one object closes it. Without the self check, a self-move would close the descriptor and then
// keep its number.
FileSystem::OpenedFile& FileSystem::OpenedFile::operator=(OpenedFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileSystem::OpenedFile::~OpenedFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

FileSystem::FileSystem(fs::path hostRoot) : m_root(std::move(hostRoot)) {}

bool FileSystem::NamesEqual(std::u16string_view a, std::u16string_view b) {
    return EqualIgnoringCase(a, b);
}

// Matches the whole name, ignoring case, with "*" for any run of characters, even an empty one,
// and "?" for exactly one UTF-16 unit.
bool FileSystem::MatchPattern(std::u16string_view pattern, std::u16string_view name) {
    auto match = [&](std::u16string_view text) {
        // Greedy "*" with one backtrack point: linear for the patterns programs use.
        std::size_t p = 0;
        std::size_t t = 0;
        std::size_t starP = std::u16string_view::npos;
        std::size_t starT = 0;
        while (t < text.size()) {
            if (p < pattern.size() && pattern[p] == u'*') {
                // Remembers the star and where its run begins, at first taking nothing. Only the
                // latest star is kept, since a later star can absorb whatever an earlier one would
                // have taken.
                starP = p++;
                starT = t;
            } else if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(text[t]))) {
                ++p;
                ++t;
            } else if (starP != std::u16string_view::npos) {
                // On a mismatch the star takes one more character and matching restarts just after
                // it. For "*ab" on "aab", the "b" fails at index 1, the star takes the first "a",
                // and "ab" then matches the rest.
                p = starP + 1;
                t = ++starT;
            } else {
                return false;
            }
        }
        // The text is used up, so what is left of the pattern may only be stars.
        while (p < pattern.size() && pattern[p] == u'*')
            ++p;
        return p == pattern.size();
    };
    if (match(name))
        return true;
    // A name without an extension matches as if it ended in a dot, so "*.*" and "*." take it.
    return name.find(u'.') == std::u16string_view::npos && match(std::u16string(name) + u'.');
}

// Walks down from the root one component at a time, swapping in the host's own spelling. With
// "docs" on the host and no such file in it, "\Docs\A.txt" gives root/docs/A.txt under MayCreate
// and ERROR_FILE_NOT_FOUND under MustExist. An existing last component is returned in both modes,
// so callers that create must still check for it.
std::optional<fs::path> FileSystem::Resolve(std::u16string_view devicePath, ResolveMode mode,
                                            DWORD* error) const {
    auto fail = [&](DWORD code) -> std::optional<fs::path> {
        if (error)
            *error = code;
        return std::nullopt;
    };
    const auto parts = SplitPath(devicePath);
    if (!parts)
        return fail(ERROR_ACCESS_DENIED);
    fs::path host = m_root;
    std::string hostName;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const std::u16string& part = (*parts)[i];
        const bool last = i + 1 == parts->size();
        if (!ValidName(part) || !EncodeUtf8(part, hostName))
            return fail(ERROR_INVALID_NAME);
        const auto child = FindChild(host, part, hostName);
        if (!child) {
            // Only the last component may be missing, and it keeps the spelling the caller gave. A
            // missing folder on the way is ERROR_PATH_NOT_FOUND in either mode.
            if (last && mode == ResolveMode::MayCreate) {
                host /= hostName;
                break;
            }
            return fail(last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        }
        // A link could lead out of the root and a device node could block or misbehave: the device
        // sees neither.
        if (child->type != fs::file_type::directory && child->type != fs::file_type::regular)
            return fail(ERROR_ACCESS_DENIED);
        if (!last && child->type != fs::file_type::directory)
            return fail(ERROR_PATH_NOT_FOUND);
        host /= child->host_name;
    }
    if (error)
        *error = ERROR_SUCCESS;
    return host;
}

// The reverse of Resolve, worked out on the text alone without touching the disk. An empty result
// means there is no device path: the host path lies outside the root or holds a name that is not
// UTF-8.
std::u16string FileSystem::DevicePathOf(const fs::path& hostPath) const {
    const fs::path relative = hostPath.lexically_normal().lexically_relative(m_root.lexically_normal());
    if (relative.empty())
        return {};
    std::u16string result;
    for (const auto& part : relative) {
        const std::string name = part.string();
        if (name == "..")
            return {};
        if (name == "." || name.empty())
            continue;
        const auto decoded = DecodeUtf8(name);
        if (!decoded)
            return {};
        result += u'\\';
        result += *decoded;
    }
    // The root relative to itself is ".", which the loop skips, so an empty result here stands for
    // the root.
    return result.empty() ? u"\\" : result;
}

// The output is written only on success.
DWORD FileSystem::Attributes(std::u16string_view devicePath, DWORD& attributes) const {
    DWORD error = ERROR_SUCCESS;
    const auto host = Resolve(devicePath, ResolveMode::MustExist, &error);
    if (!host)
        return error;
    struct stat st {};
    if (::lstat(host->c_str(), &st) != 0)
        return ErrorFromErrno(errno);
    if (S_ISDIR(st.st_mode))
        attributes = FILE_ATTRIBUTE_DIRECTORY;
    else
        attributes = (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    return ERROR_SUCCESS;
}

DWORD FileSystem::CreateDirectory(std::u16string_view devicePath) const {
    DWORD error = ERROR_SUCCESS;
    // An existing name in another letter case resolves to the host's spelling, so mkdir then fails
    // with EEXIST and no second folder differing only in case appears.
    const auto host = Resolve(devicePath, ResolveMode::MayCreate, &error);
    if (!host)
        return error;
    if (::mkdir(host->c_str(), kNewFolderMode) != 0)
        return ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

DWORD FileSystem::RemoveDirectory(std::u16string_view devicePath) const {
    DWORD error = ERROR_SUCCESS;
    const auto host = Resolve(devicePath, ResolveMode::MustExist, &error);
    if (!host)
        return error;
    // Paths such as "\" or "\a\.." resolve to the root itself, which must stay.
    if (*host == m_root)
        return ERROR_ACCESS_DENIED;
    if (TypeOf(*host) != fs::file_type::directory)
        return ERROR_DIRECTORY;
    if (::rmdir(host->c_str()) != 0)
        return errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

DWORD FileSystem::DeleteFile(std::u16string_view devicePath) const {
    DWORD error = ERROR_SUCCESS;
    const auto host = Resolve(devicePath, ResolveMode::MustExist, &error);
    if (!host)
        return error;
    // unlink would also take other kinds of entry, so anything but a regular file is stopped here;
    // folders go through RemoveDirectory.
    if (TypeOf(*host) != fs::file_type::regular)
        return ERROR_ACCESS_DENIED;
    if (::unlink(host->c_str()) != 0)
        return ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

// Handles three cases: a change of letter case on one entry, replacing a different existing file,
// and moving to a free name. The first and last share the no-replace rename at the end.
DWORD FileSystem::Move(std::u16string_view from, std::u16string_view to, Replace replace) const {
    DWORD error = ERROR_SUCCESS;
    const auto source = Resolve(from, ResolveMode::MustExist, &error);
    if (!source)
        return error;
    auto target = Resolve(to, ResolveMode::MayCreate, &error);
    if (!target)
        return error;
    if (*source == m_root || *target == m_root)
        return ERROR_ACCESS_DENIED;
    const auto sourceType = TypeOf(*source);
    if (Exists(*target)) {
        if (SameEntry(*source, *target)) {
            // Only the letter case changes: the new name is taken as written.
            const auto parts = SplitPath(to);
            std::string newName;
            if (!parts || parts->empty() || !EncodeUtf8(parts->back(), newName))
                return ERROR_INVALID_NAME;
            // Resolve gave the existing spelling for both paths. Moving "\a.txt" to "\A.TXT"
            // therefore has a.txt twice, and the last name must be rebuilt as A.TXT or the rename
            // would do nothing.
            target = target->parent_path() / newName;
            if (*target == *source)
                return ERROR_SUCCESS;
        } else {
            if (replace == Replace::No)
                return ERROR_ALREADY_EXISTS;
            // Replacement is for a file over a file; a folder on either side is refused even with
            // Replace::Yes.
            if (TypeOf(*target) == fs::file_type::directory || sourceType == fs::file_type::directory)
                return ERROR_ACCESS_DENIED;
            if (::rename(source->c_str(), target->c_str()) != 0)
                return ErrorFromErrno(errno);
            return ERROR_SUCCESS;
        }
    }
    // The target did not exist a moment ago; refuse to replace one that appeared meanwhile.
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) == 0)
        return ERROR_SUCCESS;
    // These two codes can mean that the kernel or the host file system lacks the no-replace flag.
    // Only then is a check followed by a plain rename used instead; other errors are final.
    if (errno != EINVAL && errno != ENOSYS)
        return ErrorFromErrno(errno);
    // The same entry may show up under the new name on a host that ignores case, and that must not
    // block a change of case.
    if (Exists(*target) && !SameEntry(*source, *target))
        return ERROR_ALREADY_EXISTS;
    if (::rename(source->c_str(), target->c_str()) != 0)
        return ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

DWORD FileSystem::Copy(std::u16string_view from, std::u16string_view to, Replace replace) const {
    DWORD error = ERROR_SUCCESS;
    // The source is opened first and held, so a missing source is reported before the target is
    // created or emptied.
    const OpenedFile source = Open(from, OpenRequest{}, error);
    if (!source)
        return error;
    const auto target = Resolve(to, ResolveMode::MayCreate, &error);
    if (!target)
        return error;
    if (Exists(*target)) {
        struct stat ss {};
        struct stat ts {};
        // Copying a file onto itself would truncate it before reading it.
        if (::fstat(source.fd(), &ss) == 0 && ::lstat(target->c_str(), &ts) == 0 && ss.st_dev == ts.st_dev &&
            ss.st_ino == ts.st_ino)
            return ERROR_SHARING_VIOLATION;
        if (replace == Replace::No)
            return ERROR_FILE_EXISTS;
    }
    // CreateNew keeps the refusal in force at the open itself: a target that appears after the
    // check above makes Open fail with ERROR_FILE_EXISTS.
    const Disposition disposition =
        replace == Replace::Yes ? Disposition::CreateAlways : Disposition::CreateNew;
    const OpenedFile copy = Open(to, OpenRequest{false, true, false, disposition}, error);
    if (!copy)
        return error;
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t n = ::read(source.fd(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ErrorFromErrno(errno);
        // A short read is normal and just writes fewer bytes; only zero marks the end of the file.
        if (n == 0)
            break;
        if (!WriteAll(copy.fd(), buffer.data(), static_cast<std::size_t>(n)))
            return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

// Resolves the path, opens it, then checks the descriptor before handing it over. The error output
// is set on success as well as on failure, and a failure returns an object without a descriptor.
FileSystem::OpenedFile FileSystem::Open(std::u16string_view devicePath, const OpenRequest& request,
                                        DWORD& error, bool* existed) const {
    const bool mustExist = request.disposition == Disposition::OpenExisting ||
                           request.disposition == Disposition::TruncateExisting;
    const auto host =
        Resolve(devicePath, mustExist ? ResolveMode::MustExist : ResolveMode::MayCreate, &error);
    if (!host)
        return {};
    const auto type = TypeOf(*host);
    const bool wasThere = type != fs::file_type::not_found && type != fs::file_type::none;
    // Filled in before the open, so it tells of the state found beforehand even when the open
    // fails; it stays untouched when the path does not resolve.
    if (existed)
        *existed = wasThere;
    if (wasThere && type != fs::file_type::regular) {
        error = ERROR_ACCESS_DENIED;
        return {};
    }
    const bool truncate = request.disposition == Disposition::CreateAlways ||
                          request.disposition == Disposition::TruncateExisting;
    // Truncation needs a writable descriptor even when the caller only reads.
    const bool write = request.write || truncate;
    // The entry may be swapped after the type check. O_NOFOLLOW refuses a link put in its place,
    // O_NONBLOCK keeps the open from waiting on a pipe, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // A caller who only reads but asks for truncation gets O_RDWR; one who asks for neither
    // reading nor writing gets O_RDONLY.
    flags |= (request.read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if (request.append)
        flags |= O_APPEND;
    switch (request.disposition) {
    case Disposition::CreateNew:
        // O_EXCL makes the existence test and the creation one step, so of two callers racing for
        // a name only one succeeds.
        flags |= O_CREAT | O_EXCL;
        break;
    case Disposition::CreateAlways:
    case Disposition::OpenAlways:
        flags |= O_CREAT;
        break;
    case Disposition::OpenExisting:
    case Disposition::TruncateExisting:
        break;
    }
    const int fd = ::open(host->c_str(), flags, kNewFileMode);
    if (fd < 0) {
        // EEXIST is given as ERROR_FILE_EXISTS here, not the ERROR_ALREADY_EXISTS of the shared
        // mapping. ELOOP is what O_NOFOLLOW yields for a link.
        error = errno == EEXIST  ? ERROR_FILE_EXISTS
                : errno == ELOOP ? ERROR_ACCESS_DENIED
                                 : ErrorFromErrno(errno);
        return {};
    }
    // From here on the object owns the descriptor, so each early return below closes it.
    OpenedFile file(fd);
    struct stat st {};
    // Looks at what was really opened, which the name may no longer stand for.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = ERROR_ACCESS_DENIED;
        return {};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Emptying waits until the descriptor is known to be a regular file, which is why O_TRUNC is
    // not among the flags. An existing file keeps its permissions.
    if (truncate && ::ftruncate(fd, 0) != 0) {
        error = ErrorFromErrno(errno);
        return {};
    }
    error = ERROR_SUCCESS;
    return file;
}

// Wildcards work only in the last component; the part before it must name an existing folder. For
// "\Docs\*.txt" the cut is at 5, giving "\Docs" and "*.txt"; for "\*.txt" or a bare "*.txt" the
// folder is empty and means the root.
DWORD FileSystem::Find(std::u16string_view pattern, std::vector<Entry>& found) const {
    found.clear();
    const std::size_t cut = pattern.find_last_of(u"\\/");
    const std::u16string_view folder =
        cut == std::u16string_view::npos ? std::u16string_view{} : pattern.substr(0, cut);
    const std::u16string_view namePattern =
        cut == std::u16string_view::npos ? pattern : pattern.substr(cut + 1);
    if (namePattern.empty() || namePattern == u"." || namePattern == u"..")
        return ERROR_FILE_NOT_FOUND;
    DWORD error = ERROR_SUCCESS;
    const auto host = Resolve(folder, ResolveMode::MustExist, &error);
    if (!host)
        return error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error;
    if (TypeOf(*host) != fs::file_type::directory)
        return ERROR_PATH_NOT_FOUND;
    std::error_code ec;
    for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = DecodeUtf8(it->path().filename().string());
        if (!name || !MatchPattern(namePattern, *name))
            continue;
        struct stat st {};
        // Entries that vanished during the listing are skipped, as are links and devices, which
        // Resolve would refuse to open anyway.
        if (::lstat(it->path().c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
            continue;
        Entry entry;
        entry.name = *name;
        entry.attributes = S_ISDIR(st.st_mode)           ? FILE_ATTRIBUTE_DIRECTORY
                           : (st.st_mode & S_IWUSR) != 0 ? FILE_ATTRIBUTE_NORMAL
                                                         : FILE_ATTRIBUTE_READONLY;
        entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
        entry.write_time = ToFileTime(st.st_mtim);
        found.push_back(std::move(entry));
    }
    if (ec && found.empty())
        return ErrorFromErrno(ec.value());
    // The host lists in no useful order; the device lists by name, as a person would expect.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        // Names that differ only in case compare equal, and their order among themselves is not
        // fixed.
        return CompareIgnoringCase(a.name, b.name) < 0;
    });
    return found.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

} // namespace ce
