#pragma once
// A web server on 127.0.0.1 for the weather tests: it serves the pages a test gives it, counts the
// requests, and can hold a page back so that a download hangs. It stops when it goes out of scope.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace weathertest {

class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string Url(std::string_view path) const;

    void Serve(const std::string& path, std::string body);
    // Requests for the path get no answer until Release.
    void Hang(const std::string& path);
    void Release();
    int Requests(const std::string& path) const;
    int AllRequests() const;

    // An address where nothing listens, so a connection is refused at once.
    static std::string RefusedUrl(std::string_view path);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_released;
    bool m_releasedAll = false;
    std::map<std::string, std::string> m_pages;
    std::set<std::string> m_hanging;
    std::map<std::string, int> m_requests;
};

} // namespace weathertest
