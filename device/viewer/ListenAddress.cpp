/*
 * Splits a HOST:PORT text into a checked host and port, then classifies the host by converting its
 * text to binary again on each query, since the address family is not stored. The host is kept
 * without brackets, so a colon in it marks IPv6, which UrlHost and ConnectHost rely on. The
 * constructor checks nothing; the checks are in Parse.
 */
#include "device/viewer/ListenAddress.h"

#include <arpa/inet.h>

#include <charconv>

namespace travona::viewer {

namespace {

constexpr std::uint8_t LOOPBACK_NET = 127;
constexpr std::string_view LOCALHOST = "localhost";

bool IsIpv4(const std::string& host) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool IsIpv6(const std::string& host) {
    in6_addr address{};
    return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

} // namespace

ListenAddress::ListenAddress(std::string host, std::uint16_t port) : m_host(std::move(host)), m_port(port) {}

std::optional<ListenAddress> ListenAddress::Parse(std::string_view text, std::string& error) {
    const std::string usage =
        "--listen takes an IP address and a port, such as 127.0.0.1:8240 or [::1]:8240.";
    std::string host;
    std::string_view portText;
    if (text.starts_with('[')) {
        const auto close = text.find("]:");
        if (close == std::string_view::npos) {
            error = usage;
            return std::nullopt;
        }
        // For "[::1]:8240", close is 4, so the host is the three characters from index 1, "::1",
        // and the port text starts at index 6.
        host = std::string(text.substr(1, close - 1));
        portText = text.substr(close + 2);
        if (!IsIpv6(host)) {
            error = usage;
            return std::nullopt;
        }
    } else {
        // An unbracketed "::1:8240" splits here into "::1" and "8240", then is refused because
        // "::1" is not IPv4.
        const auto colon = text.rfind(':');
        if (colon == std::string_view::npos) {
            error = usage;
            return std::nullopt;
        }
        host = std::string(text.substr(0, colon));
        portText = text.substr(colon + 1);
        if (host != LOCALHOST && !IsIpv4(host)) {
            error = usage;
            return std::nullopt;
        }
    }
    // 65536 fits in this type and meets the range check below; the cast to 16 bits alone would
    // turn it into 0.
    unsigned port = 0;
    const auto [end, status] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || status != std::errc() || end != portText.data() + portText.size() ||
        port > 65535) {
        error = usage;
        return std::nullopt;
    }
    return ListenAddress(std::move(host), static_cast<std::uint16_t>(port));
}

bool ListenAddress::IsLoopback() const {
    if (m_host == LOCALHOST)
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, m_host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == LOOPBACK_NET;
    in6_addr v6{};
    if (inet_pton(AF_INET6, m_host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == LOOPBACK_NET;
    }
    return false;
}

bool ListenAddress::IsWildcard() const {
    in_addr v4{};
    if (inet_pton(AF_INET, m_host.c_str(), &v4) == 1)
        return v4.s_addr == INADDR_ANY;
    in6_addr v6{};
    return inet_pton(AF_INET6, m_host.c_str(), &v6) == 1 && IN6_IS_ADDR_UNSPECIFIED(&v6);
}

std::string ListenAddress::UrlHost() const {
    return m_host.find(':') != std::string::npos ? "[" + m_host + "]" : m_host;
}

std::string ListenAddress::ConnectHost() const {
    if (!IsWildcard())
        return m_host;
    return m_host.find(':') != std::string::npos ? "::1" : "127.0.0.1";
}

} // namespace travona::viewer
