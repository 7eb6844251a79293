#pragma once
// Where the viewer listens: `--listen HOST:PORT`. HOST is an IPv4 address, `localhost`, or an IPv6
// address in brackets ("[::1]:8240"); PORT 0 asks for any free port.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace travona::viewer {

class ListenAddress {
  public:
    static constexpr std::uint16_t DEFAULT_PORT = 8240;

    ListenAddress() = default; // 127.0.0.1:8240
    ListenAddress(std::string host, std::uint16_t port);

    // Parses HOST:PORT; nullopt with `error` set to one sentence when the text is not an address.
    static std::optional<ListenAddress> Parse(std::string_view text, std::string& error);

    const std::string& host() const { return m_host; } // without brackets
    std::uint16_t port() const { return m_port; }

    // Only the person at this machine can reach a loopback address; any other needs a warning.
    bool IsLoopback() const;
    // 0.0.0.0 or ::, reachable at every address of the machine.
    bool IsWildcard() const;

    // The host as it stands in a URL or a Host header: IPv6 in brackets.
    std::string UrlHost() const;
    // The host a client on this machine connects to: the listening host, or loopback for a wildcard.
    std::string ConnectHost() const;

  private:
    std::string m_host = "127.0.0.1";
    std::uint16_t m_port = DEFAULT_PORT;
};

} // namespace travona::viewer
