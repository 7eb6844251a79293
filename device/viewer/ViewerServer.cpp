#include "device/viewer/ViewerServer.h"

#include "device/console/Console.h"
#include "device/viewer/PageAssets.h"
#include "device/viewer/RequestGuard.h"
#include "device/viewer/ViewerEndpoint.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace travona::viewer {

namespace {

constexpr std::size_t WORKER_THREADS = 8;
// Browsers keep idle connections open; a short keep-alive frees their server threads soon after.
constexpr time_t KEEP_ALIVE_SECONDS = 2;
constexpr std::size_t MAX_REQUEST_BODY = 64 * 1024;
constexpr std::chrono::milliseconds START_POLL{1};

constexpr int HTTP_OK = 200;
constexpr int HTTP_NO_CONTENT = 204;
constexpr int HTTP_BAD_REQUEST = 400;
constexpr int HTTP_FORBIDDEN = 403;
constexpr int HTTP_NOT_FOUND = 404;
constexpr int HTTP_INTERNAL_ERROR = 500;

constexpr const char* TEXT = "text/plain; charset=utf-8";
constexpr const char* JSON = "application/json";
constexpr const char* TOKEN_PLACEHOLDER = "__TRAVONA_TOKEN__";
// The page runs only its own script and style, talks only to this server and draws the screen from
// the blobs it fetched; nothing comes from elsewhere and no other site may frame it.
constexpr const char* PAGE_POLICY = "default-src 'none'; script-src 'self'; style-src 'self'; "
                                    "img-src 'self' blob: data:; connect-src 'self'; base-uri 'none'; "
                                    "form-action 'none'; frame-ancestors 'none'";

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> Header(const httplib::Request& request, const char* name) {
    if (!request.has_header(name))
        return std::nullopt;
    // Two Host headers could be read differently here and by a proxy; take neither.
    if (request.get_header_value_count(name) != 1)
        return std::string("\n");
    return request.get_header_value(name);
}

std::optional<std::string_view> View(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::optional<std::uint64_t> ParseVersion(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The console's commands that name a host file would read or write it wherever the request said,
// outside the device root too. The viewer hands out the picture instead (GET /api/screen, which
// `travona ctl shot` writes on the caller's side); a contact's picture file is for scripts.
std::optional<std::string> HostFileRefusal(const std::vector<std::string>& words) {
    constexpr std::size_t CONTACT_WITH_PICTURE = 4; // contact add FILEAS HOST-PICTURE-FILE
    const std::string word = Lower(words.front());
    if (word == "shot")
        return "shot writes a host file, which the viewer does not do; use `travona ctl shot FILE`.";
    if (word == "contact" && words.size() >= CONTACT_WITH_PICTURE)
        return "contact add reads a host picture file, which the viewer does not do; add it in a script.";
    return std::nullopt;
}

void Answer(httplib::Response& response, bool ok, const std::string& text, int status = HTTP_OK) {
    response.status = status;
    response.set_content(nlohmann::json{{"ok", ok}, {"text", text}}.dump(), JSON);
}

} // namespace

ViewerServer::ViewerServer(ViewerBackend& backend, Options options)
    : m_backend(backend), m_options(std::move(options)) {}

ViewerServer::~ViewerServer() {
    Stop();
}

std::string ViewerServer::Start() {
    const auto& listen = m_options.listen;
    m_token = ViewerEndpoint::NewToken();
    m_server = std::make_unique<httplib::Server>();
    auto& server = *m_server;
    server.new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
    server.set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    server.set_payload_max_length(MAX_REQUEST_BODY);
    // The library's own choice includes SO_REUSEPORT, with which a second phone would bind the same
    // port and the kernel would share the requests between the two. Reusing the address alone still
    // lets a phone restart at once on the port it had.
    server.set_socket_options([](socket_t sock) {
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    });
    server.set_default_headers({{"Cache-Control", "no-store"},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Frame-Options", "DENY"},
                                {"Cross-Origin-Resource-Policy", "same-origin"}});

    int port = listen.port();
    if (listen.port() == 0)
        port = server.bind_to_any_port(listen.host());
    else if (!server.bind_to_port(listen.host(), listen.port()))
        port = -1;
    if (port <= 0) {
        m_server.reset();
        return "cannot listen on " + listen.UrlHost() + ":" + std::to_string(listen.port()) +
               ": the port is in use (is a phone already running?) or the address is not this machine's; "
               "choose another with --listen HOST:PORT.";
    }
    m_port = static_cast<std::uint16_t>(port);
    const ListenAddress bound(listen.host(), m_port);
    m_guard = std::make_unique<RequestGuard>(bound, m_token);

    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return Admit(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                        : httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            response.set_content(response.status == HTTP_NOT_FOUND ? "not found\n" : "request refused\n",
                                 TEXT);
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            Answer(response, false, "the phone failed to answer.", HTTP_INTERNAL_ERROR);
        });
    server.Get("/",
               [this](const auto& request, auto& response) { ServePage(request, response, "index.html"); });
    // The page's modules and sheets by name; only what is embedded is found.
    server.Get(R"(/([A-Za-z0-9_-]+\.(?:html|css|js)))", [this](const auto& request, auto& response) {
        const std::string name = request.matches[1];
        ServePage(request, response, name.c_str());
    });
    server.Get("/api/screen",
               [this](const auto& request, auto& response) { ServeScreen(request, response); });
    server.Post("/api/command",
                [this](const auto& request, auto& response) { ServeCommand(request, response); });

    m_endpoint = std::make_unique<ViewerEndpoint>(bound.ConnectHost(), m_port, m_token);
    if (auto error = m_endpoint->Publish(m_options.root); !error.empty()) {
        m_endpoint.reset();
        m_server.reset();
        return error;
    }
    m_thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() is ignored until the server runs, so a Stop right after Start must not slip past it.
    while (!server.is_running())
        std::this_thread::sleep_for(START_POLL);
    return {};
}

void ViewerServer::Stop() {
    if (!m_server)
        return;
    m_stop.request_stop();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    if (m_endpoint)
        m_endpoint->Withdraw(m_options.root);
    m_endpoint.reset();
    m_server.reset();
}

std::string ViewerServer::url() const {
    const ListenAddress connect(m_options.listen.ConnectHost(), m_port);
    return "http://" + connect.UrlHost() + ":" + std::to_string(m_port) + "/?token=" + m_token;
}

bool ViewerServer::Admit(const httplib::Request& request, httplib::Response& response) const {
    auto token = Header(request, TOKEN_HEADER);
    // A page load cannot send a header, so the page and its files take the token in the address;
    // the API wants the header, which no other site can make a browser send here.
    const bool pageFile = !request.path.starts_with("/api/");
    if (!token && pageFile && request.get_param_value_count("token") == 1)
        token = request.get_param_value("token");
    const auto host = Header(request, "Host");
    const auto origin = Header(request, "Origin");
    const Verdict verdict = m_guard->Check(View(host), View(origin), View(token));
    if (verdict == Verdict::Allowed)
        return true;
    response.status = HTTP_FORBIDDEN;
    switch (verdict) {
    case Verdict::BadHost:
        response.set_content("refused: the request's Host is not this viewer.\n", TEXT);
        break;
    case Verdict::BadOrigin:
        response.set_content("refused: the request comes from another site.\n", TEXT);
        break;
    default:
        response.set_content(
            "refused: open the address that `travona start` printed; it carries the token.\n", TEXT);
        break;
    }
    return false;
}

void ViewerServer::ServePage(const httplib::Request&, httplib::Response& response, const char* name) const {
    const auto asset = FindPageAsset(name);
    if (!asset) {
        response.status = HTTP_NOT_FOUND;
        return;
    }
    std::string body(asset->bytes.begin(), asset->bytes.end());
    // The page's own files need the token in their addresses too; it is hexadecimal, so it needs no
    // escaping wherever it lands.
    for (auto at = body.find(TOKEN_PLACEHOLDER); at != std::string::npos;
         at = body.find(TOKEN_PLACEHOLDER, at))
        body.replace(at, std::string_view(TOKEN_PLACEHOLDER).size(), m_token);
    if (std::string_view(name).ends_with(".html"))
        response.set_header("Content-Security-Policy", PAGE_POLICY);
    response.set_content(body, std::string(asset->content_type));
}

void ViewerServer::ServeScreen(const httplib::Request& request, httplib::Response& response) {
    if (request.has_param("after")) {
        const auto seen = ParseVersion(request.get_param_value("after"));
        if (!seen) {
            response.status = HTTP_BAD_REQUEST;
            response.set_content("`after` takes the screen version the page shows.\n", TEXT);
            return;
        }
        if (m_backend.ScreenVersion() == *seen &&
            !m_backend.WaitScreenChange(*seen, m_options.long_poll, m_stop.get_token())) {
            response.status = HTTP_NO_CONTENT;
            response.set_header("X-Screen-Version", std::to_string(*seen));
            return;
        }
    }
    const auto version = m_backend.ScreenVersion();
    const auto size = m_backend.ScreenDimensions();
    const auto png = m_backend.ScreenPng();
    response.set_header("X-Screen-Version", std::to_string(version));
    response.set_header("X-Screen-Width", std::to_string(size.width));
    response.set_header("X-Screen-Height", std::to_string(size.height));
    response.set_content(std::string(png.begin(), png.end()), "image/png");
}

void ViewerServer::ServeCommand(const httplib::Request& request, httplib::Response& response) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const auto args = body.is_object() ? body.find("args") : body.end();
    const auto line = body.is_object() ? body.find("line") : body.end();
    std::vector<std::string> words;
    if (line != body.end() && line->is_string() && args == body.end()) {
        // A line as a person types it, split here by the console's own rules so that the page
        // never reads the words differently from a script.
        auto split = Console::SplitLine(line->template get<std::string>());
        if (!split) {
            Answer(response, false, "A quoted argument is not closed.");
            return;
        }
        if (split->empty()) {
            Answer(response, true, "");
            return;
        }
        words = std::move(*split);
    } else if (args != body.end() && args->is_array() && !args->empty() &&
               std::ranges::all_of(*args, [](const auto& arg) { return arg.is_string(); }) &&
               line == body.end()) {
        for (const auto& arg : *args)
            words.push_back(arg.template get<std::string>());
    } else {
        Answer(response, false,
               "the request needs {\"args\": [\"command\", ...]} with the command's words, or {\"line\": "
               "\"command ...\"}.",
               HTTP_BAD_REQUEST);
        return;
    }
    if (const auto refusal = HostFileRefusal(words)) {
        Answer(response, false, *refusal);
        return;
    }
    const auto result = m_backend.Execute(words);
    const auto split = body.find("split");
    if (split == body.end() || !split->is_boolean() || !split->template get<bool>()) {
        Answer(response, result.ok, result.text);
        return;
    }
    // Listings whose lines are console words (`windows`, `cities`, `settings`): each line as its words,
    // with the blanks it starts with, which `windows` indents by.
    nlohmann::json lines = nlohmann::json::array();
    std::size_t from = 0;
    while (from < result.text.size()) {
        auto end = result.text.find('\n', from);
        if (end == std::string::npos)
            end = result.text.size();
        const std::string text = result.text.substr(from, end - from);
        const auto lineWords = Console::SplitLine(text);
        lines.push_back({{"indent", text.find_first_not_of(' ') == std::string::npos ? 0 : text.find_first_not_of(' ')},
                         {"words", lineWords ? *lineWords : std::vector<std::string>{text}}});
        from = end + 1;
    }
    response.status = HTTP_OK;
    response.set_content(nlohmann::json{{"ok", result.ok}, {"text", result.text}, {"lines", lines}}.dump(), JSON);
}

} // namespace travona::viewer
