/*
 * Speaks HTTP over a plain loopback socket so that a test controls each byte sent and sees how the
 * bytes come back. The constructor connects, Send writes, and Read cuts one answer at a time out
 * of a buffer that outlives the call. Closed asks the socket itself and ignores that buffer, so
 * call it after the expected answers have been read.
 */
#include "tests/viewer/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace travona::viewer::test {

// The receive timeout bounds each recv, not a whole Read. After a failed connect the descriptor is
// -1, which connected() reports and the destructor skips.
RawConnection::RawConnection(std::uint16_t port, std::chrono::seconds patience)
    : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval wait{static_cast<time_t>(patience.count()), 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would end the test process. A send may take part of the bytes, hence the loop.
        const auto sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

RawConnection::Answer RawConnection::Read() {
    Answer answer;
    for (;;) {
        if (const auto end = m_buffer.find("\r\n\r\n"); end != std::string::npos) {
            std::size_t length = 0;
            const auto at = m_buffer.find("\r\nContent-Length: ");
            // A length counts only inside this answer's head; 18 is the size of the searched text,
            // its line break included. Without one the body is taken as empty.
            if (at != std::string::npos && at < end)
                length = std::stoul(m_buffer.substr(at + 18));
            if (m_buffer.size() >= end + 4 + length && m_buffer.starts_with("HTTP/1.1 ")) {
                answer.status = std::stoi(m_buffer.substr(9, 3));
                answer.text = m_buffer.substr(0, end + 4 + length);
                // Bytes past this answer stay for the next Read, which may then return with a read
                // count of 0.
                m_buffer.erase(0, end + 4 + length);
                return answer;
            }
        }
        char chunk[65536];
        const auto got = ::recv(m_fd, chunk, sizeof(chunk), 0);
        if (got <= 0)
            return answer;
        ++answer.reads;
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

bool RawConnection::Closed() {
    char byte = 0;
    const auto got = ::recv(m_fd, &byte, 1, 0);
    // A reset ends it too; only running out of patience (or a byte) does not.
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace travona::viewer::test
