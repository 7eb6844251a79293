#pragma once
// Decides whether a request may reach the phone. The viewer serves only the person who started the
// phone: the request must carry this boot's token, and its Host and Origin must name the viewer
// itself, so a page from elsewhere (a hostile site, or one that re-points its name at this machine)
// can neither drive the phone nor read its screen.

#include "device/viewer/ListenAddress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace travona::viewer {

enum class Verdict { Allowed, BadHost, BadOrigin, BadToken };

class RequestGuard {
  public:
    RequestGuard(ListenAddress address, std::string token);

    // `host` and `origin` are the headers, absent when the request has none. A request without an
    // Origin (a plain navigation, `travona ctl`) is judged by its Host and token alone.
    Verdict Check(std::optional<std::string_view> host, std::optional<std::string_view> origin,
                  std::optional<std::string_view> token) const;

    bool IsOwnHost(std::string_view host) const;
    bool IsOwnOrigin(std::string_view origin) const;
    bool IsToken(std::string_view token) const;

  private:
    bool IsOwnHostName(std::string_view name) const;

    ListenAddress m_address;
    std::string m_token;
};

} // namespace travona::viewer
