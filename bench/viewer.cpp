// The viewer's command round trip: one console command over a kept-alive connection, the same on a
// fresh connection each time, and both from eight clients at once; then the same kept-alive command
// while the server is being pestered (slow and idle connections, open pages' long polls).

#include "device/viewer/ViewerServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A backend whose answers are constants and cost almost nothing, so the timings come from the
// server and the connection rather than from a device behind them.
class QuietPhone final : public travona::viewer::ViewerBackend {
  public:
    travona::viewer::CommandResult Execute(const std::vector<std::string>&) override { return {true, ""}; }
    std::vector<std::uint8_t> ScreenPng() override { return std::vector<std::uint8_t>(2048, 7); }
    travona::viewer::ScreenSize ScreenDimensions() override { return {240, 320}; }
    std::uint64_t ScreenVersion() override { return 1; }
    bool WaitScreenChange(std::uint64_t, std::chrono::milliseconds timeout, std::stop_token stop) override {
        std::unique_lock lock(m_lock);
        // The predicate is constantly false and nothing notifies m_changed, so the wait ends only
        // at the timeout or when a stop is requested, and the result is false either way. Taking
        // the stop token is what requires condition_variable_any.
        return m_changed.wait_for(lock, stop, timeout, [] { return false; });
    }

  private:
    std::mutex m_lock;
    std::condition_variable_any m_changed;
};

// A blocking loopback client that owns one descriptor. After a failed connect m_fd is -1, and Send
// and ReadAnswer then fail by themselves, so callers may skip ok().
class Socket {
  public:
    explicit Socket(std::uint16_t port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Small requests leave at once instead of waiting for earlier data to be acknowledged,
        // which would add delay to the round trip.
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        // A server that stalls shows as an error in the figures, not as a bench that never ends.
        const timeval patience{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool ok() const { return m_fd >= 0; }
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE would end the whole bench. A send may take only part of the bytes, hence the
            // loop.
            const auto sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    // Reads one answer: its head and as many body bytes as Content-Length says; the status, or 0.
    int ReadAnswer() {
        // The buffer is examined before more is received, because bytes beyond one answer stay in
        // it for the next call.
        for (;;) {
            if (const auto end = m_buffer.find("\r\n\r\n"); end != std::string::npos) {
                std::size_t length = 0;
                const auto at = m_buffer.find("Content-Length: ");
                // Only a match inside the head counts, so the same text in a body is ignored.
                // Without the header the body is taken as empty.
                if (at != std::string::npos && at < end)
                    length = std::stoul(m_buffer.substr(at + 16));
                // With the blank line found at 80 and a length of 20, the answer is complete at 80
                // + 4 + 20 = 104 bytes; until then the loop receives more.
                if (m_buffer.size() >= end + 4 + length) {
                    // In "HTTP/1.1 200 OK" the three status digits start at index 9.
                    const int status = std::stoi(m_buffer.substr(9, 3));
                    m_buffer.erase(0, end + 4 + length);
                    return status;
                }
            }
            char chunk[4096];
            // Zero means the server closed the connection, a negative value an error or the
            // ten-second timeout; both end as status 0, which no caller takes for success.
            const auto got = ::recv(m_fd, chunk, sizeof(chunk), 0);
            if (got <= 0)
                return 0;
            m_buffer.append(chunk, static_cast<std::size_t>(got));
        }
    }

  private:
    int m_fd;
    std::string m_buffer;
};

struct Viewer {
    Viewer() {
        // The process id keeps the folders of simultaneous runs apart.
        root = std::filesystem::temp_directory_path() / ("travona-bench-viewer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        // Port 0 lets the system choose a free port, so the requests below can be built only after
        // Start, when port() is known.
        server.emplace(phone, travona::viewer::ViewerServer::Options{
                                  root, travona::viewer::ListenAddress("127.0.0.1", 0),
                                  travona::viewer::ViewerServer::LONG_POLL});
        if (!server->Start().empty())
            std::abort();
        const std::string body = R"({"args":["battery","81"]})";
        command = "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) +
                  "\r\nX-Travona-Token: " + server->token() +
                  "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\n\r\n" + body;
        // The poll asks for a screen after version 1, the version QuietPhone constantly reports,
        // so there is no newer screen to answer it with.
        poll = "GET /api/screen?after=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) +
               "\r\nX-Travona-Token: " + server->token() + "\r\n\r\n";
    }
    ~Viewer() {
        // The server goes before its root folder is removed, so it is not running on a folder that
        // disappears.
        server.reset();
        std::filesystem::remove_all(root);
    }
    QuietPhone phone;
    std::filesystem::path root;
    std::optional<travona::viewer::ViewerServer> server;
    std::string command;
    std::string poll;
};

// Sorts the caller's samples in place. With 200 samples p50 is element 100 and p99 element 198; a
// single sample serves as both, since the indexes stay below the size.
void Percentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::ranges::sort(micros);
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// Each benchmark thread runs this with a socket and samples of its own. Connecting the first time
// lies outside the timed loop, while a reconnect falls inside the sample it interrupts.
void CommandKeptAlive(benchmark::State& state, Viewer& viewer) {
    auto socket = std::make_unique<Socket>(viewer.server->port());
    std::vector<double> micros;
    int reconnects = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!socket->Send(viewer.command) || socket->ReadAnswer() != 200) {
            // A server that closes kept-alive connections costs the client a new one, as a browser's.
            socket = std::make_unique<Socket>(viewer.server->port());
            ++reconnects;
            if (!socket->Send(viewer.command) || socket->ReadAnswer() != 200) {
                // SkipWithError does not leave the loop by itself, so the break has to follow.
                state.SkipWithError("the command was not answered on the kept-alive connection");
                break;
            }
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // The library adds up counters of the same name across threads, so with eight clients only the
    // first reports; its percentiles describe its own requests.
    if (state.thread_index() == 0) {
        Percentiles(state, micros);
        state.counters["reconnects"] = reconnects;
    }
    state.SetItemsProcessed(state.iterations());
}

void CommandFreshConnection(benchmark::State& state, Viewer& viewer) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        Socket socket(viewer.server->port());
        if (!socket.ok() || !socket.Send(viewer.command) || socket.ReadAnswer() != 200) {
            state.SkipWithError("the command was not answered on a fresh connection");
            break;
        }
        // The sample covers connect, request and answer. The socket closes at the end of the loop
        // body, after the sample is taken, so closing counts in the benchmark's time but not in
        // the percentiles.
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    if (state.thread_index() == 0)
        Percentiles(state, micros);
    state.SetItemsProcessed(state.iterations());
}

// Twenty open pages, each with its long poll outstanding, beside the kept-alive command.
void CommandKeptAliveBesideTwentyPages(benchmark::State& state, Viewer& viewer) {
    std::vector<std::unique_ptr<Socket>> pages;
    for (int i = 0; i < 20; ++i) {
        pages.push_back(std::make_unique<Socket>(viewer.server->port()));
        pages.back()->Send(viewer.poll);
    }
    // Gives the server time to take up the connections before measuring starts. The pages stay
    // connected until this function returns, after the measurement.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CommandKeptAlive(state, viewer);
}

// Eight connections that send a header line now and then, and a thousand that send nothing.
void CommandKeptAliveBesideSlowAndIdleClients(benchmark::State& state, Viewer& viewer) {
    std::vector<std::unique_ptr<Socket>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<Socket>(viewer.server->port()));
        // The blank line that would end the head is left out, so the server holds an unfinished
        // request.
        slow.back()->Send("GET / HTTP/1.1\r\n");
    }
    std::vector<std::unique_ptr<Socket>> idle;
    for (int i = 0; i < 1000; ++i)
        idle.push_back(std::make_unique<Socket>(viewer.server->port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CommandKeptAlive(state, viewer);
}

} // namespace

int main(int argc, char** argv) {
    // One server for every case, so that all of them are measured in one run.
    Viewer viewer;
    // Adapts a case to the library's signature. The function pointer is captured by value because
    // the parameter is gone when the case runs; the viewer is captured by reference and outlives
    // the runs.
    const auto with = [&viewer](void (*run)(benchmark::State&, Viewer&)) {
        return [&viewer, run](benchmark::State& state) { run(state, viewer); };
    };
    // Real time is used because the client mostly waits in recv, and its CPU time would leave that
    // wait out.
    benchmark::RegisterBenchmark("CommandKeptAlive", with(CommandKeptAlive))->UseRealTime()->MinTime(1.0);
    benchmark::RegisterBenchmark("CommandFreshConnection", with(CommandFreshConnection))
        ->UseRealTime()
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("CommandKeptAlive", with(CommandKeptAlive))->Threads(8)->UseRealTime()->MinTime(1.0);
    benchmark::RegisterBenchmark("CommandFreshConnection", with(CommandFreshConnection))
        ->Threads(8)
        ->UseRealTime()
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("CommandKeptAliveBesideTwentyPages", with(CommandKeptAliveBesideTwentyPages))
        ->UseRealTime()
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("CommandKeptAliveBesideSlowAndIdleClients",
                                 with(CommandKeptAliveBesideSlowAndIdleClients))
        ->UseRealTime()
        ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
