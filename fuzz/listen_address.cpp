// The viewer's `--listen` address comes from the command line, and the Host, Origin and token of
// every request from whoever reaches its port. Whatever they hold, reading them must end without
// fault; an address must read back from the form the viewer prints, the viewer must admit its own
// page, and it must never admit a request with another token or under a name that a foreign site
// could point at this machine.
//
// The input is up to four lines: the listen address, then the Host, Origin and token of one request,
// an empty line standing for an absent one.
// The address is cut at its first zero byte, as the command line hands it over; the headers are not.

#include "device/viewer/ListenAddress.h"
#include "device/viewer/RequestGuard.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using travona::viewer::ListenAddress;
using travona::viewer::RequestGuard;
using travona::viewer::Verdict;

constexpr std::string_view kToken = "5f0c9a7e1d2b3c4a5f0c9a7e1d2b3c4a";
constexpr std::size_t kFields = 4;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<std::optional<std::string_view>> Fields(std::string_view text) {
    std::vector<std::optional<std::string_view>> fields(kFields);
    for (std::size_t i = 0; i < kFields && !text.empty(); ++i) {
        const auto end = text.find('\n');
        if (end != 0)
            fields[i] = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return fields;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The name part of a Host header: before the port, which follows a colon outside IPv6 brackets.
std::string_view HostName(std::string_view host) {
    const auto bracket = host.rfind(']');
    const auto colon = host.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket))
        return host.substr(0, colon);
    return host;
}

bool IsAddress(std::string_view name) {
    if (name.find('\0') != std::string_view::npos)
        return false; // the address functions would read only up to it
    in_addr v4{};
    if (inet_pton(AF_INET, std::string(name).c_str(), &v4) == 1)
        return true;
    in6_addr v6{};
    return name.size() > 2 && name.front() == '[' && name.back() == ']' &&
           inet_pton(AF_INET6, std::string(name.substr(1, name.size() - 2)).c_str(), &v6) == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = Fields(std::string_view(reinterpret_cast<const char*>(data), size));
    ListenAddress address;
    if (fields[0]) {
        std::string error;
        const auto parsed = ListenAddress::Parse(fields[0]->substr(0, fields[0]->find('\0')), error);
        Require(parsed.has_value() == error.empty());
        if (parsed)
            address = *parsed;
    }

    const std::string own = address.UrlHost() + ":" + std::to_string(address.port());
    std::string error;
    const auto again = ListenAddress::Parse(own, error);
    Require(again && again->host() == address.host() && again->port() == address.port());

    const RequestGuard guard(address, std::string(kToken));
    Require(guard.Check(own, "http://" + own, kToken) == Verdict::Allowed);

    if (guard.Check(fields[1], fields[2], fields[3]) != Verdict::Allowed)
        return 0;
    Require(*fields[3] == kToken);
    const std::string name = Lower(HostName(*fields[1]));
    const bool anyAddress = address.IsWildcard() && IsAddress(name);
    const bool localName = name == "localhost" && (address.IsLoopback() || address.IsWildcard());
    Require(name == Lower(address.UrlHost()) || anyAddress || localName);
    return 0;
}
