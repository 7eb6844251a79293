/*
 * Hands the running viewer's address and token to other processes through three one-line files
 * under a root directory. Publish replaces them one by one, Read rebuilds an endpoint from them,
 * and Withdraw deletes them when the phone's viewer is done. The token on disk doubles as the mark
 * of ownership: Withdraw leaves the files alone unless it matches its own.
 */
#include "device/viewer/ViewerEndpoint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

namespace travona::viewer {

namespace {

constexpr mode_t OWNER_ONLY = S_IRUSR | S_IWUSR;
constexpr const char* RANDOM_SOURCE = "/dev/urandom";
constexpr const char* HEX_DIGITS = "0123456789abcdef";
constexpr unsigned BYTE_BITS = 8;
constexpr unsigned BYTE_MASK = 0xFF;
constexpr unsigned NIBBLE_BITS = 4;
constexpr unsigned NIBBLE_MASK = 0xF;

// Owns one descriptor and closes it on every way out of the scope; a negative value means there is
// nothing to close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closing reports a failed write-back, so the caller sees it.
    bool Close() {
        const int fd = m_fd;
        // Cleared before the close, so the destructor cannot close the same number again after
        // another thread has been given it.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Writes `text` to `target` through a new file made with owner-only permission from the start (not
// made and then narrowed, which would leave a moment in which others could open it), then renamed
// over the old one.
std::string WritePrivateFile(const std::filesystem::path& target, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one directory. A
    // leftover from an interrupted run is removed first, because O_EXCL below fails if the name
    // exists.
    const std::filesystem::path temporary = target.string() + ".new";
    ::unlink(temporary.c_str());
    FileDescriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, OWNER_ONLY));
    auto failure = [&](const char* what) {
        return std::string("cannot ") + what + " " + target.string() + ": " + std::strerror(errno) + ".";
    };
    if (fd.get() < 0)
        return failure("create");
    // The process's umask can take bits away from the mode given to open; this sets exactly owner
    // read and write.
    if (::fchmod(fd.get(), OWNER_ONLY) != 0)
        return failure("restrict");
    std::size_t written = 0;
    // One write may take only part of the text, so the loop goes on from the count so far and
    // repeats a call that a signal interrupted.
    while (written < text.size()) {
        const auto n = ::write(fd.get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The message is built before the unlink, which could overwrite errno.
            auto message = failure("write");
            ::unlink(temporary.c_str());
            return message;
        }
        written += static_cast<std::size_t>(n);
    }
    // The close comes before the rename, so an error it reports leaves the old target in place.
    if (!fd.Close() || ::rename(temporary.c_str(), target.c_str()) != 0) {
        auto message = failure("write");
        ::unlink(temporary.c_str());
        return message;
    }
    return {};
}

// Drops the newline that Publish adds. An empty file gives nullopt, while a file holding just a
// newline gives an empty string, which Read tests for separately.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    return line;
}

} // namespace

ViewerEndpoint::ViewerEndpoint(std::string host, std::uint16_t port, std::string token)
    : m_host(std::move(host)), m_port(port), m_token(std::move(token)) {}

std::string ViewerEndpoint::NewToken() {
    std::random_device source(RANDOM_SOURCE);
    std::string token;
    token.reserve(TOKEN_BYTES * 2);
    // Each draw is used up a byte at a time from its low end, high nibble written first: byte 0xA7
    // becomes "a7". 32 bytes make 64 characters.
    for (std::size_t i = 0; i < TOKEN_BYTES;) {
        auto bits = source();
        for (std::size_t k = 0; k < sizeof(bits) && i < TOKEN_BYTES; ++k, ++i) {
            const unsigned byte = bits & BYTE_MASK;
            bits >>= BYTE_BITS;
            token += HEX_DIGITS[byte >> NIBBLE_BITS];
            token += HEX_DIGITS[byte & NIBBLE_MASK];
        }
    }
    return token;
}

std::string ViewerEndpoint::Publish(const std::filesystem::path& root) const {
    // The token goes last: a reader that finds it finds the port and host of the same boot.
    if (auto error = WritePrivateFile(root / PORT_FILE, std::to_string(m_port) + "\n"); !error.empty())
        return error;
    if (auto error = WritePrivateFile(root / HOST_FILE, m_host + "\n"); !error.empty())
        return error;
    return WritePrivateFile(root / TOKEN_FILE, m_token + "\n");
}

void ViewerEndpoint::Withdraw(const std::filesystem::path& root) const {
    // A missing token file reads as nullopt, which equals no string, so nothing is removed then
    // either.
    if (ReadFirstLine(root / TOKEN_FILE) != m_token)
        return;
    std::error_code ignored;
    // With the token gone first, Read finds no endpoint while the other two files are being
    // removed. Errors are ignored, so one failure does not keep the rest.
    std::filesystem::remove(root / TOKEN_FILE, ignored);
    std::filesystem::remove(root / PORT_FILE, ignored);
    std::filesystem::remove(root / HOST_FILE, ignored);
}

std::optional<ViewerEndpoint> ViewerEndpoint::Read(const std::filesystem::path& root) {
    const auto token = ReadFirstLine(root / TOKEN_FILE);
    const auto portText = ReadFirstLine(root / PORT_FILE);
    if (!token || token->empty() || !portText)
        return std::nullopt;
    unsigned port = 0;
    const auto [end, status] = std::from_chars(portText->data(), portText->data() + portText->size(), port);
    // Port 0 is refused because it is a request for any free port, not one a client can connect
    // to.
    if (status != std::errc() || end != portText->data() + portText->size() || port == 0 || port > 65535)
        return std::nullopt;
    // The host file is optional: when it is missing or its first line is empty, the IPv4 loopback
    // address stands in.
    auto host = ReadFirstLine(root / HOST_FILE);
    return ViewerEndpoint(host && !host->empty() ? *host : "127.0.0.1", static_cast<std::uint16_t>(port),
                          *token);
}

} // namespace travona::viewer
