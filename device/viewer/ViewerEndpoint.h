#pragma once
// How `travona ctl` finds the running phone: the viewer publishes its port, the host to connect to
// and this boot's token in the device root. The token file is readable by its owner only, since
// anyone holding the token can drive the phone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace travona::viewer {

class ViewerEndpoint {
  public:
    static constexpr const char* TOKEN_FILE = "viewer.token";
    static constexpr const char* PORT_FILE = "viewer.port";
    static constexpr const char* HOST_FILE = "viewer.host";
    static constexpr std::size_t TOKEN_BYTES = 32;

    ViewerEndpoint(std::string host, std::uint16_t port, std::string token);

    // TOKEN_BYTES from the kernel's random source, as lower-case hexadecimal.
    static std::string NewToken();

    // Writes the three files, each replaced whole so that a reader never sees half of one. Returns
    // an empty string, or one sentence saying what failed.
    std::string Publish(const std::filesystem::path& root) const;
    // Removes the files if they are still this endpoint's (another boot may have replaced them).
    void Withdraw(const std::filesystem::path& root) const;
    static std::optional<ViewerEndpoint> Read(const std::filesystem::path& root);

    const std::string& host() const { return m_host; }
    std::uint16_t port() const { return m_port; }
    const std::string& token() const { return m_token; }

  private:
    std::string m_host;
    std::uint16_t m_port;
    std::string m_token;
};

} // namespace travona::viewer
