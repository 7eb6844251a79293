#include "device/viewer/RequestGuard.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace travona::viewer {

namespace {

constexpr std::uint16_t HTTP_DEFAULT_PORT = 80;
constexpr std::string_view HTTP_SCHEME = "http://";

std::string Lower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

bool IsIpLiteral(std::string_view name) {
    // The address functions read up to a zero byte, so a name holding one would be judged by its
    // first part alone: "10.1.2.3\0rebound.example" is no address.
    if (name.find('\0') != std::string_view::npos)
        return false;
    const std::string text(name);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return true;
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    in6_addr v6{};
    return inet_pton(AF_INET6, text.substr(1, text.size() - 2).c_str(), &v6) == 1;
}

} // namespace

RequestGuard::RequestGuard(ListenAddress address, std::string token)
    : m_address(std::move(address)), m_token(std::move(token)) {}

Verdict RequestGuard::Check(std::optional<std::string_view> host, std::optional<std::string_view> origin,
                            std::optional<std::string_view> token) const {
    if (!host || !IsOwnHost(*host))
        return Verdict::BadHost;
    if (origin && !IsOwnOrigin(*origin))
        return Verdict::BadOrigin;
    if (!token || !IsToken(*token))
        return Verdict::BadToken;
    return Verdict::Allowed;
}

bool RequestGuard::IsOwnHost(std::string_view host) const {
    // The port follows the last colon outside an IPv6 literal's brackets.
    const auto bracket = host.rfind(']');
    const auto colon = host.rfind(':');
    std::string_view name = host;
    std::uint16_t port = HTTP_DEFAULT_PORT;
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        name = host.substr(0, colon);
        const auto portText = host.substr(colon + 1);
        const auto [end, status] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || status != std::errc() || end != portText.data() + portText.size())
            return false;
    }
    return port == m_address.port() && IsOwnHostName(name);
}

bool RequestGuard::IsOwnHostName(std::string_view name) const {
    const std::string lower = Lower(name);
    if (lower == Lower(m_address.UrlHost()))
        return true;
    // A name other than the literal address is only safe where it cannot be re-pointed: `localhost`
    // on loopback. On a wildcard listener the page may be opened at any of the machine's addresses,
    // but always as an address, never as a name that a foreign site could point here.
    if (m_address.IsLoopback() || m_address.IsWildcard()) {
        if (lower == "localhost")
            return true;
    }
    return m_address.IsWildcard() && IsIpLiteral(lower);
}

bool RequestGuard::IsOwnOrigin(std::string_view origin) const {
    if (!origin.starts_with(HTTP_SCHEME))
        return false;
    const auto rest = origin.substr(HTTP_SCHEME.size());
    if (rest.find('/') != std::string_view::npos)
        return false;
    return IsOwnHost(rest);
}

bool RequestGuard::IsToken(std::string_view token) const {
    // Compare every byte whatever the first difference, so the time taken tells nothing of the token.
    if (token.size() != m_token.size() || m_token.empty())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(token[i] ^ m_token[i]);
    return difference == 0;
}

} // namespace travona::viewer
