#pragma once
// The viewer's HTTP/1.1 server. One thread watches every connection and reads requests as their bytes
// come, under a deadline, so a client that sends slowly or nothing holds no thread; only a whole request
// goes to a worker. A request that waits for the screen to change (a long poll) is parked on the
// watching thread until the screen's version moves or its time is up, so open pages never take the
// workers that commands need. Each answer goes out in one write on a socket without Nagle's delay.

#include "device/viewer/HttpRequest.h"
#include "device/viewer/HttpResponse.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace travona::viewer {

class HttpServer {
  public:
    using Clock = std::chrono::steady_clock;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // Answer later: once the version differs from `seen` the request is handled again; if `until`
    // comes first, `onTimeout` is the answer.
    struct Park {
        std::uint64_t seen = 0;
        Clock::time_point until;
        HttpResponse onTimeout;
    };
    using Reply = std::variant<HttpResponse, Park>;
    // Called on a worker thread; may throw, which answers 500.
    using Handler = std::function<Reply(const HttpRequest&)>;

    struct Limits {
        std::size_t workers = 8;
        std::size_t maxBody = 64 * 1024;
        // From a request's first byte to its last.
        std::chrono::milliseconds readDeadline = std::chrono::seconds(5);
        // A kept-alive connection with no request under way.
        std::chrono::milliseconds idleDeadline = std::chrono::seconds(5);
        std::chrono::milliseconds writeDeadline = std::chrono::seconds(10);
        // Beyond these, a new connection displaces the one that has waited longest without a whole
        // request, so whoever opens hundreds of connections only ever loses their own oldest.
        std::size_t connectionsPerPeer = 64;
        std::size_t connections = 512;
    };

    HttpServer(Handler handler, Headers defaults, Limits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds HOST:PORT (PORT 0 for any free one); the port bound, or nothing.
    std::optional<std::uint16_t> Bind(const std::string& host, std::uint16_t port);
    // Serves on threads of its own until Stop (which the destructor calls).
    void Start(std::uint64_t version);
    void Stop();

    // The version the parked requests are compared against; any thread may move it.
    std::uint64_t version() const { return m_version.load(); }
    void SetVersion(std::uint64_t version);

  private:
    enum class State { Reading, Busy, Parked, Writing };
    enum class Priority { Command, Screen };

    class Descriptor {
      public:
        explicit Descriptor(int fd = -1) : m_fd(fd) {}
        ~Descriptor();
        Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
        Descriptor& operator=(Descriptor&& other) noexcept;
        int get() const { return m_fd; }

      private:
        int m_fd;
    };

    struct Connection {
        Descriptor socket;
        std::uint64_t id = 0;
        std::string peer;
        State state = State::Reading;
        std::string in;
        std::string out;
        std::size_t sent = 0;
        Clock::time_point since;    // entered its present state; the oldest is displaced first
        Clock::time_point deadline;
        bool requestStarted = false;
        bool continueSent = false;
        bool closeAfterWrite = false;
        bool keepAlive = true;
        bool head = false;
        std::optional<HttpRequest> parked;
        Park park;
    };

    struct Job {
        int fd;
        std::uint64_t id;
        HttpRequest request;
    };
    struct Done {
        int fd;
        std::uint64_t id;
        Reply reply;
        std::optional<HttpRequest> request; // handed back with a Park, to be handled again
    };

    void Loop();
    void Work();
    void Wake();
    void Accept();
    void Read(Connection& connection);
    void Parse(Connection& connection);
    void Dispatch(Connection& connection, HttpRequest request, Priority priority);
    void Finish(Done done);
    void Respond(Connection& connection, const HttpResponse& response);
    void Flush(Connection& connection);
    void AfterWrite(Connection& connection);
    void Refuse(Connection& connection, int status);
    void WakeParked();
    void Expire(Clock::time_point now);
    void Close(int fd);
    bool Displace(const std::string* peer);
    void Watch(Connection& connection, std::uint32_t events);
    void NoteDeadline(Clock::time_point deadline);

    Handler m_handler;
    Headers m_defaults;
    Limits m_limits;

    Descriptor m_listen;
    Descriptor m_epoll;
    Descriptor m_wake;
    std::thread m_loop;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::uint64_t> m_version{0};

    // The watching thread's own.
    std::unordered_map<int, Connection> m_connections;
    std::map<std::string, std::size_t, std::less<>> m_perPeer;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_wokenVersion = 0;
    bool m_acceptPaused = false;
    Clock::time_point m_nextDeadline = Clock::time_point::max();

    std::mutex m_jobsLock;
    std::condition_variable m_jobsReady;
    std::deque<Job> m_commands; // taken before the screens, so a command never queues behind pictures
    std::deque<Job> m_screens;

    std::mutex m_doneLock;
    std::vector<Done> m_done;
};

} // namespace travona::viewer
