/*
 * Answers GET requests from a map of pages on a background thread, so that tests can download
 * without leaving the machine. The handler runs on the server's threads while a test calls Serve,
 * Hang and Requests from its own, so the pages, held paths, counts and release flag are shared
 * under m_lock. The constructor binds the port before it starts the thread, and the destructor has
 * to let held requests go before it can stop the server and join.
 */
#include "tests/weather/LocalServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace weathertest {

namespace {
constexpr const char* kHost = "127.0.0.1";
constexpr const char* kPageType = "text/html";
} // namespace

LocalServer::LocalServer() : m_server(std::make_unique<httplib::Server>()) {
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // Waiting on m_released has to give the lock up meanwhile, which a lock_guard can't do.
        std::unique_lock guard(m_lock);
        // Counted before the wait, so a test can see that a held request has arrived.
        ++m_requests[request.path];
        if (m_hanging.count(request.path))
            m_released.wait(guard, [&] { return m_releasedAll; });
        // Looked up after the wait, so a held request gets the page as it stands at release.
        const auto page = m_pages.find(request.path);
        if (page == m_pages.end()) {
            response.status = 404;
            return;
        }
        response.set_content(page->second, kPageType);
    });
    m_port = m_server->bind_to_any_port(kHost);
    // The socket listens from the bind on, so a request that comes before the loop runs waits.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

LocalServer::~LocalServer() {
    // A handler still waiting in m_released would keep the server's loop from ending, and the join
    // below would block.
    Release();
    // A stop that comes before the loop is up could go unheeded and leave the join waiting.
    while (!m_server->is_running())
        std::this_thread::yield();
    m_server->stop();
    m_thread.join();
}

std::string LocalServer::Url(std::string_view path) const {
    return "http://" + std::string(kHost) + ":" + std::to_string(m_port) + std::string(path);
}

void LocalServer::Serve(const std::string& path, std::string body) {
    std::lock_guard guard(m_lock);
    m_pages[path] = std::move(body);
}

void LocalServer::Hang(const std::string& path) {
    std::lock_guard guard(m_lock);
    m_hanging.insert(path);
}

void LocalServer::Release() {
    {
        std::lock_guard guard(m_lock);
        // The flag is not cleared again, so after a Release later requests for a held path are
        // answered at once.
        m_releasedAll = true;
    }
    m_released.notify_all();
}

int LocalServer::Requests(const std::string& path) const {
    std::lock_guard guard(m_lock);
    const auto it = m_requests.find(path);
    return it == m_requests.end() ? 0 : it->second;
}

int LocalServer::AllRequests() const {
    std::lock_guard guard(m_lock);
    int total = 0;
    for (const auto& [path, count] : m_requests)
        total += count;
    return total;
}

std::string LocalServer::RefusedUrl(std::string_view path) {
    // A port that the system handed out a moment ago and got back: nothing listens there now.
    int port = 0;
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to pick a free one, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return "http://" + std::string(kHost) + ":" + std::to_string(port) + std::string(path);
}

} // namespace weathertest
