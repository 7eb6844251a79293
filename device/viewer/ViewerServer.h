#pragma once
// The phone in the browser: an HTTP server on loopback that serves the viewer's page, the live screen
// and the console. Every request must carry this boot's token and name the viewer as its Host (and
// Origin, when it has one); see RequestGuard.
//
//   GET  /?token=T, /NAME.css?token=T, /NAME.js?token=T   the page and its modules
//   GET  /api/screen?after=V          the screen as PNG once its version differs from V (at once
//                                     without `after`), or 204 after a while with no change; headers
//                                     X-Screen-Version, X-Screen-Width, X-Screen-Height
//   POST /api/command {"args": [...]} one console command -> {"ok": bool, "text": "..."}
//                     {"line": "..."} the same, split by the console's rules
//                     "split": true   adds "lines": [{"indent": N, "words": [...]}, ...], the
//                                     answer's lines read as console words
// The API takes the token in the X-Travona-Token header only.

#include "device/viewer/HttpServer.h"
#include "device/viewer/ListenAddress.h"
#include "device/viewer/ViewerBackend.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace travona::viewer {

class RequestGuard;
class ViewerEndpoint;

class ViewerServer {
  public:
    static constexpr const char* TOKEN_HEADER = "X-Travona-Token";
    static constexpr std::chrono::milliseconds LONG_POLL = std::chrono::seconds(20);

    struct Options {
        std::filesystem::path root; // the device root, where `travona ctl` finds the server
        ListenAddress listen;
        std::chrono::milliseconds long_poll = LONG_POLL;
        // How long a client may take to send a whole request, and to send its next one.
        std::chrono::milliseconds request_deadline = HttpServer::Limits{}.readDeadline;
    };

    ViewerServer(ViewerBackend& backend, Options options);
    ~ViewerServer();
    ViewerServer(const ViewerServer&) = delete;
    ViewerServer& operator=(const ViewerServer&) = delete;

    // Binds, publishes the port and a fresh token in the root and serves on a thread of its own.
    // Returns an empty string, or one sentence saying why it cannot serve.
    std::string Start();
    // Ends the long polls, stops serving and withdraws the token. The destructor calls it.
    void Stop();

    std::uint16_t port() const { return m_port; }
    const std::string& token() const { return m_token; }
    // The address to open: http://HOST:PORT/?token=...
    std::string url() const;

  private:
    // One picture per screen version, so twenty open pages woken by one change cost one encoding.
    struct Picture {
        std::uint64_t version = 0;
        ScreenSize size;
        std::vector<std::uint8_t> png;
    };

    HttpServer::Reply Handle(const HttpRequest& request);
    std::optional<HttpResponse> Admit(const HttpRequest& request) const;
    HttpResponse ServePage(const char* name) const;
    HttpServer::Reply ServeScreen(const HttpRequest& request);
    HttpResponse ServeCommand(const HttpRequest& request);
    void WatchScreen(std::stop_token stop);

    ViewerBackend& m_backend;
    Options m_options;
    std::string m_token;
    std::uint16_t m_port = 0;
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<RequestGuard> m_guard;
    std::unique_ptr<ViewerEndpoint> m_endpoint;
    std::stop_source m_stop;
    std::thread m_watcher;
    std::mutex m_pictureLock;
    Picture m_picture;
};

} // namespace travona::viewer
