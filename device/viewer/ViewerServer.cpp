#include "device/viewer/ViewerServer.h"

#include "device/console/Console.h"
#include "device/viewer/PageAssets.h"
#include "device/viewer/RequestGuard.h"
#include "device/viewer/ViewerEndpoint.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace travona::viewer {

namespace {

constexpr std::size_t MAX_REQUEST_BODY = 64 * 1024;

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

std::optional<std::string> Header(const HttpRequest& request, const char* name) {
    const auto count = request.HeaderCount(name);
    if (count == 0)
        return std::nullopt;
    // Two Host headers could be read differently here and by a proxy; take neither.
    if (count != 1)
        return std::string("\n");
    return request.Header(name);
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
    if (word == "record" && words.size() >= 3)
        return "record stop FILE writes a host file, which the viewer does not do; record stop answers the script.";
    if (word == "contact" && words.size() >= CONTACT_WITH_PICTURE)
        return "contact add reads a host picture file, which the viewer does not do; add it in a script.";
    return std::nullopt;
}

// "/NAME.html", "/NAME.css" or "/NAME.js": the page's modules and sheets by name, one level only;
// only what is embedded is then found.
bool IsPageFile(std::string_view path) {
    if (path.size() < 2 || path.front() != '/')
        return false;
    const std::string_view name = path.substr(1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view extension = name.substr(dot);
    if (extension != ".html" && extension != ".css" && extension != ".js")
        return false;
    return std::ranges::all_of(name.substr(0, dot), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

HttpResponse Answer(bool ok, const std::string& text, int status = HTTP_OK) {
    HttpResponse response;
    response.status = status;
    response.SetContent(nlohmann::json{{"ok", ok}, {"text", text}}.dump(), JSON);
    return response;
}

HttpResponse Plain(int status, std::string text) {
    HttpResponse response;
    response.status = status;
    response.SetContent(std::move(text), TEXT);
    return response;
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
    m_server = std::make_unique<HttpServer>([this](const HttpRequest& request) { return Handle(request); },
                                            HttpServer::Headers{{"Cache-Control", "no-store"},
                                                                {"X-Content-Type-Options", "nosniff"},
                                                                {"Referrer-Policy", "no-referrer"},
                                                                {"X-Frame-Options", "DENY"},
                                                                {"Cross-Origin-Resource-Policy", "same-origin"}},
                                            HttpServer::Limits{.maxBody = MAX_REQUEST_BODY,
                                                               .readDeadline = m_options.request_deadline,
                                                               .idleDeadline = m_options.request_deadline});
    const auto port = m_server->Bind(listen.host(), listen.port());
    if (!port) {
        m_server.reset();
        return "cannot listen on " + listen.UrlHost() + ":" + std::to_string(listen.port()) +
               ": the port is in use (is a phone already running?) or the address is not this machine's; "
               "choose another with --listen HOST:PORT.";
    }
    m_port = *port;
    const ListenAddress bound(listen.host(), m_port);
    m_guard = std::make_unique<RequestGuard>(bound, m_token);

    m_endpoint = std::make_unique<ViewerEndpoint>(bound.ConnectHost(), m_port, m_token);
    if (auto error = m_endpoint->Publish(m_options.root); !error.empty()) {
        m_endpoint.reset();
        m_server.reset();
        return error;
    }
    m_server->Start(m_backend.ScreenVersion());
    m_watcher = std::thread([this, stop = m_stop.get_token()] { WatchScreen(stop); });
    return {};
}

void ViewerServer::Stop() {
    if (!m_server)
        return;
    m_stop.request_stop();
    if (m_watcher.joinable())
        m_watcher.join();
    m_server->Stop();
    if (m_endpoint)
        m_endpoint->Withdraw(m_options.root);
    m_endpoint.reset();
    m_server.reset();
}

void ViewerServer::WatchScreen(std::stop_token stop) {
    // One thread waits for the screen on behalf of every open page; the server wakes the pages whose
    // version is behind.
    while (!stop.stop_requested()) {
        const auto version = m_backend.ScreenVersion();
        m_server->SetVersion(version);
        m_backend.WaitScreenChange(version, m_options.long_poll, stop);
    }
}

std::string ViewerServer::url() const {
    const ListenAddress connect(m_options.listen.ConnectHost(), m_port);
    return "http://" + connect.UrlHost() + ":" + std::to_string(m_port) + "/?token=" + m_token;
}

HttpServer::Reply ViewerServer::Handle(const HttpRequest& request) {
    try {
        if (auto refusal = Admit(request))
            return *refusal;
        const bool get = request.method() == "GET" || request.method() == "HEAD";
        const auto& path = request.path();
        if (get && (path == "/" || path == "/index.html"))
            return ServePage("index.html");
        if (get && IsPageFile(path))
            return ServePage(path.c_str() + 1);
        if (get && path == "/api/screen")
            return ServeScreen(request);
        if (request.method() == "POST" && path == "/api/command")
            return ServeCommand(request);
        return Plain(HTTP_NOT_FOUND, "not found\n");
    } catch (const std::exception&) {
        return Answer(false, "the phone failed to answer.", HTTP_INTERNAL_ERROR);
    }
}

std::optional<HttpResponse> ViewerServer::Admit(const HttpRequest& request) const {
    auto token = Header(request, TOKEN_HEADER);
    // A page load cannot send a header, so the page and its files take the token in the address;
    // the API wants the header, which no other site can make a browser send here.
    const bool pageFile = !request.path().starts_with("/api/");
    if (!token && pageFile && request.ParamCount("token") == 1)
        token = request.Param("token");
    const auto host = Header(request, "Host");
    const auto origin = Header(request, "Origin");
    switch (m_guard->Check(View(host), View(origin), View(token))) {
    case Verdict::Allowed:
        return std::nullopt;
    case Verdict::BadHost:
        return Plain(HTTP_FORBIDDEN, "refused: the request's Host is not this viewer.\n");
    case Verdict::BadOrigin:
        return Plain(HTTP_FORBIDDEN, "refused: the request comes from another site.\n");
    default:
        return Plain(HTTP_FORBIDDEN,
                     "refused: open the address that `travona start` printed; it carries the token.\n");
    }
}

HttpResponse ViewerServer::ServePage(const char* name) const {
    const auto asset = FindPageAsset(name);
    if (!asset)
        return Plain(HTTP_NOT_FOUND, "not found\n");
    std::string body(asset->bytes.begin(), asset->bytes.end());
    // The page's own files need the token in their addresses too; it is hexadecimal, so it needs no
    // escaping wherever it lands.
    for (auto at = body.find(TOKEN_PLACEHOLDER); at != std::string::npos;
         at = body.find(TOKEN_PLACEHOLDER, at))
        body.replace(at, std::string_view(TOKEN_PLACEHOLDER).size(), m_token);
    HttpResponse response;
    if (std::string_view(name).ends_with(".html"))
        response.SetHeader("Content-Security-Policy", PAGE_POLICY);
    response.SetContent(std::move(body), std::string(asset->content_type));
    return response;
}

HttpServer::Reply ViewerServer::ServeScreen(const HttpRequest& request) {
    if (request.ParamCount("after") != 0) {
        const auto seen = ParseVersion(*request.Param("after"));
        if (!seen)
            return Plain(HTTP_BAD_REQUEST, "`after` takes the screen version the page shows.\n");
        // Compared with the version the server wakes pages by, so a page is never parked on a
        // version the watcher has already passed.
        if (m_server->version() == *seen) {
            HttpResponse unchanged;
            unchanged.status = HTTP_NO_CONTENT;
            unchanged.SetHeader("X-Screen-Version", std::to_string(*seen));
            return HttpServer::Park{*seen, HttpServer::Clock::now() + m_options.long_poll, std::move(unchanged)};
        }
    }
    HttpResponse response;
    {
        const std::lock_guard guard(m_pictureLock);
        const auto version = m_backend.ScreenVersion();
        if (m_picture.png.empty() || m_picture.version != version)
            m_picture = Picture{version, m_backend.ScreenDimensions(), m_backend.ScreenPng()};
        response.SetHeader("X-Screen-Version", std::to_string(m_picture.version));
        response.SetHeader("X-Screen-Width", std::to_string(m_picture.size.width));
        response.SetHeader("X-Screen-Height", std::to_string(m_picture.size.height));
        response.SetContent(std::string(m_picture.png.begin(), m_picture.png.end()), "image/png");
    }
    return response;
}

HttpResponse ViewerServer::ServeCommand(const HttpRequest& request) {
    const auto body = nlohmann::json::parse(request.body(), nullptr, false);
    const auto args = body.is_object() ? body.find("args") : body.end();
    const auto line = body.is_object() ? body.find("line") : body.end();
    std::vector<std::string> words;
    if (line != body.end() && line->is_string() && args == body.end()) {
        // A line as a person types it, split here by the console's own rules so that the page
        // never reads the words differently from a script.
        auto split = Console::SplitLine(line->template get<std::string>());
        if (!split)
            return Answer(false, "A quoted argument is not closed.");
        if (split->empty())
            return Answer(true, "");
        words = std::move(*split);
    } else if (args != body.end() && args->is_array() && !args->empty() &&
               std::ranges::all_of(*args, [](const auto& arg) { return arg.is_string(); }) &&
               line == body.end()) {
        for (const auto& arg : *args)
            words.push_back(arg.template get<std::string>());
    } else {
        return Answer(false,
                      "the request needs {\"args\": [\"command\", ...]} with the command's words, or "
                      "{\"line\": \"command ...\"}.",
                      HTTP_BAD_REQUEST);
    }
    if (const auto refusal = HostFileRefusal(words))
        return Answer(false, *refusal);
    const auto result = m_backend.Execute(words);
    const auto split = body.find("split");
    if (split == body.end() || !split->is_boolean() || !split->template get<bool>())
        return Answer(result.ok, result.text);
    // Listings whose lines are console words (`windows`, `cities`, `settings`): each line as its words,
    // with the blanks it starts with, which `windows` indents by.
    nlohmann::json lines = nlohmann::json::array();
    std::size_t from = 0;
    while (from < result.text.size()) {
        auto end = result.text.find('\n', from);
        if (end == std::string::npos)
            end = result.text.size();
        const std::string text = result.text.substr(from, end - from);
        const auto indent = text.find_first_not_of(' ');
        const auto lineWords = Console::SplitLine(text);
        lines.push_back({{"indent", indent == std::string::npos ? 0 : indent},
                         {"words", lineWords ? *lineWords : std::vector<std::string>{text}}});
        from = end + 1;
    }
    HttpResponse response;
    response.status = HTTP_OK;
    response.SetContent(nlohmann::json{{"ok", result.ok}, {"text", result.text}, {"lines", lines}}.dump(), JSON);
    return response;
}

} // namespace travona::viewer
