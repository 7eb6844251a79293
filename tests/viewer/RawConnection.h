#pragma once
// A bare TCP connection to the viewer, for what an HTTP client library hides: requests sent a piece at
// a time or never finished, several requests on one connection, and how an answer arrives.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace travona::viewer::test {

class RawConnection {
  public:
    // Waits at most `patience` for any one read.
    explicit RawConnection(std::uint16_t port, std::chrono::seconds patience = std::chrono::seconds(20));
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_fd >= 0; }
    bool Send(std::string_view bytes);
    // One answer: its status (0 if the connection ended or timed out first) and its whole text.
    struct Answer {
        int status = 0;
        std::string text;
        int reads = 0; // how many reads it took
    };
    Answer Read();
    // True when the server has closed the connection (a read returns its end or a reset).
    bool Closed();

  private:
    int m_fd;
    std::string m_buffer;
};

} // namespace travona::viewer::test
