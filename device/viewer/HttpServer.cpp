/*
 * Serves HTTP on one epoll thread and a pool of workers. Loop owns the connections and moves each
 * through Reading, Busy, perhaps Parked, and Writing; Dispatch queues a whole request as a Job,
 * Work runs the handler, and the result returns through m_done and an eventfd to Finish. Workers
 * touch only the two locked queues and atomics, so the connection map needs no lock. Bind must
 * succeed before Start, and Stop joins the loop before the workers. Several methods can end in
 * Close, which destroys the connection their caller passed in.
 */
#include "device/viewer/HttpServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace travona::viewer {

namespace {

constexpr int INTERNAL_ERROR = 500;
constexpr std::size_t READ_CHUNK = 16 * 1024;
constexpr int MAX_EVENTS = 64;
// Descriptors are non-negative ints, so the two highest 64-bit values can share the epoll key
// space with them without a clash.
constexpr std::uint64_t WAKE_KEY = ~std::uint64_t{0};
constexpr std::uint64_t LISTEN_KEY = WAKE_KEY - 1;
constexpr const char* CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";

// The text carries no port, so all connections from one address share a count in m_perPeer. The
// buffer starts zeroed, so a family other than IPv4 or IPv6 gives an empty string.
std::string PeerOf(const sockaddr_storage& address) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text.data(), text.size());
    else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text.data(),
                    text.size());
    return text.data();
}

HttpResponse PlainAnswer(int status, std::string text) {
    HttpResponse response;
    response.status = status;
    response.SetContent(std::move(text), "text/plain; charset=utf-8");
    return response;
}

} // namespace

HttpServer::Descriptor::~Descriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

HttpServer::Descriptor& HttpServer::Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        // Leaving -1 behind keeps one owner per descriptor; otherwise both destructors would close
        // the same number, which by then might belong to another connection.
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

HttpServer::HttpServer(Handler handler, Headers defaults, Limits limits)
    : m_handler(std::move(handler)), m_defaults(std::move(defaults)), m_limits(limits) {}

HttpServer::~HttpServer() {
    Stop();
}

// Tries the resolved addresses in order and keeps the first that can be bound and listened on. A
// failed attempt continues the loop, and the local Descriptor closes its socket.
std::optional<std::uint16_t> HttpServer::Bind(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return std::nullopt;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    for (const addrinfo* at = found; at; at = at->ai_next) {
        Descriptor socket(::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol));
        if (socket.get() < 0)
            continue;
        // Reusing the address lets a phone restart at once on the port it had; the port itself is not
        // shared (no SO_REUSEPORT), so a second phone on a busy port fails instead of taking half the
        // requests.
        const int on = 1;
        ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        if (::bind(socket.get(), at->ai_addr, at->ai_addrlen) != 0 || ::listen(socket.get(), SOMAXCONN) != 0)
            continue;
        sockaddr_storage bound{};
        socklen_t length = sizeof(bound);
        // With port 0 the system picks the port, so the real one has to be asked for after the
        // bind.
        if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0)
            continue;
        const auto boundPort = bound.ss_family == AF_INET6
                                   ? ntohs(reinterpret_cast<const sockaddr_in6&>(bound).sin6_port)
                                   : ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port);
        m_listen = std::move(socket);
        return boundPort;
    }
    return std::nullopt;
}

void HttpServer::Start(std::uint64_t version) {
    m_version = version;
    // Starting level with m_version keeps the first pass of the loop from taking the initial
    // version for a change.
    m_wokenVersion = version;
    m_epoll = Descriptor(::epoll_create1(EPOLL_CLOEXEC));
    m_wake = Descriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = WAKE_KEY;
    ::epoll_ctl(m_epoll.get(), EPOLL_CTL_ADD, m_wake.get(), &event);
    event.data.u64 = LISTEN_KEY;
    ::epoll_ctl(m_epoll.get(), EPOLL_CTL_ADD, m_listen.get(), &event);
    for (std::size_t i = 0; i < m_limits.workers; ++i)
        m_workers.emplace_back([this] { Work(); });
    m_loop = std::thread([this] { Loop(); });
}

// Only the first call does the work. The flag is not cleared again, so an object serves one run.
// Jobs still queued are dropped, because a worker checks the flag before it takes one.
void HttpServer::Stop() {
    if (m_stopping.exchange(true))
        return;
    if (m_wake.get() >= 0)
        Wake();
    // The loop has to end before m_connections is cleared below, since it uses that map without a
    // lock. Workers may still call Wake meanwhile, which works because m_wake stays open.
    if (m_loop.joinable())
        m_loop.join();
    {
        // Taken so that no worker is between its look at the flag and its wait.
        const std::lock_guard guard(m_jobsLock);
    }
    m_jobsReady.notify_all();
    for (auto& worker : m_workers)
        worker.join();
    m_workers.clear();
    m_connections.clear();
    m_listen = Descriptor();
}

void HttpServer::SetVersion(std::uint64_t version) {
    // Setting the same version again wakes nobody. Before Start there is no eventfd, and storing
    // the value is enough.
    if (m_version.exchange(version) != version && m_wake.get() >= 0)
        Wake();
}

void HttpServer::Wake() {
    const std::uint64_t one = 1;
    // The eventfd adds up its writes, so several wakes before the loop runs cost one pass. A write
    // fails for a full counter only when it is already readable, so the loop wakes anyway.
    [[maybe_unused]] const auto written = ::write(m_wake.get(), &one, sizeof(one));
}

void HttpServer::Loop() {
    std::array<epoll_event, MAX_EVENTS> events{};
    while (!m_stopping) {
        int timeout = -1;
        // With no deadline noted the timeout stays -1 and epoll waits for an event alone.
        if (m_nextDeadline != Clock::time_point::max()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(m_nextDeadline - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        const int count = ::epoll_wait(m_epoll.get(), events.data(), MAX_EVENTS, timeout);
        for (int i = 0; i < count; ++i) {
            const auto key = events[static_cast<std::size_t>(i)].data.u64;
            const auto flags = events[static_cast<std::size_t>(i)].events;
            if (key == WAKE_KEY) {
                std::uint64_t ignored = 0;
                // The counter is emptied before m_done and m_version are looked at further down. A
                // worker or SetVersion that comes after that look makes the eventfd readable
                // again, so its news is picked up on the next pass.
                [[maybe_unused]] const auto got = ::read(m_wake.get(), &ignored, sizeof(ignored));
                continue;
            }
            if (key == LISTEN_KEY) {
                Accept();
                continue;
            }
            const int fd = static_cast<int>(key);
            const auto found = m_connections.find(fd);
            // An earlier event of the same batch may have closed this connection, for instance
            // when Accept displaced it.
            if (found == m_connections.end())
                continue;
            auto& connection = found->second;
            if (flags & (EPOLLERR | EPOLLHUP)) {
                Close(fd);
                continue;
            }
            // A Busy connection falls through both branches: its request is with a worker, and
            // Finish moves it on.
            if (connection.state == State::Writing)
                Flush(connection);
            else if (connection.state == State::Reading || connection.state == State::Parked)
                Read(connection);
        }
        std::vector<Done> done;
        {
            const std::lock_guard guard(m_doneLock);
            // Swapping holds the lock only for a moment, so workers can hand in results while
            // these answers are being sent.
            done.swap(m_done);
        }
        for (auto& answer : done)
            Finish(std::move(answer));
        WakeParked();
        const auto now = Clock::now();
        if (now >= m_nextDeadline)
            Expire(now);
    }
    // Parked requests get their answer for "nothing changed" if the socket takes it at once.
    for (auto& [fd, connection] : m_connections)
        if (connection.state == State::Parked) {
            const auto bytes = connection.park.onTimeout.Serialize(m_defaults, false);
            [[maybe_unused]] const auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        }
}

void HttpServer::Accept() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        Descriptor socket(::accept4(m_listen.get(), reinterpret_cast<sockaddr*>(&address), &length,
                                    SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (socket.get() < 0) {
            // Closing a displaced connection frees a descriptor, so accepting can be tried again.
            // Without one, the waiting client would keep the level-triggered listener ready and
            // the loop spinning, hence the empty event mask until Close restores it.
            if ((errno == EMFILE || errno == ENFILE) && !Displace(nullptr)) {
                // Out of descriptors with nothing to displace: listen again once a connection ends.
                epoll_event event{};
                event.data.u64 = LISTEN_KEY;
                ::epoll_ctl(m_epoll.get(), EPOLL_CTL_MOD, m_listen.get(), &event);
                m_acceptPaused = true;
                return;
            }
            // These leave the listener usable, so the next client is tried; other errors, such as
            // EAGAIN when the queue is empty, end the round.
            if (errno == EMFILE || errno == ENFILE || errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        const int on = 1;
        ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        std::string peer = PeerOf(address);
        // With the default limit of 64, a peer's 65th connection closes that peer's oldest one in
        // Reading. If none is in Reading, the new socket is closed by its Descriptor on continue.
        if (m_perPeer[peer] >= m_limits.connectionsPerPeer && !Displace(&peer))
            continue; // every one of this peer's connections is busy: this one is refused
        if (m_connections.size() >= m_limits.connections && !Displace(nullptr))
            continue;
        // Read before the move, which leaves -1 in the local socket.
        const int fd = socket.get();
        Connection connection;
        connection.socket = std::move(socket);
        connection.id = m_nextId++;
        connection.peer = std::move(peer);
        connection.since = Clock::now();
        connection.deadline = connection.since + m_limits.idleDeadline;
        // Counted only once both limits are passed. Displace may have erased this peer's entry
        // through Close, and the index operator then makes it anew from zero.
        ++m_perPeer[connection.peer];
        auto& added = m_connections.emplace(fd, std::move(connection)).first->second;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = static_cast<std::uint64_t>(fd);
        ::epoll_ctl(m_epoll.get(), EPOLL_CTL_ADD, fd, &event);
        NoteDeadline(added.deadline);
    }
}

bool HttpServer::Displace(const std::string* peer) {
    // The connection that has waited longest for a whole request; one at work, parked or being
    // answered is never taken.
    auto oldest = m_connections.end();
    for (auto at = m_connections.begin(); at != m_connections.end(); ++at) {
        if (at->second.state != State::Reading || (peer && at->second.peer != *peer))
            continue;
        if (oldest == m_connections.end() || at->second.since < oldest->second.since)
            oldest = at;
    }
    if (oldest == m_connections.end())
        return false;
    Close(oldest->first);
    return true;
}

void HttpServer::Read(Connection& connection) {
    const int fd = connection.socket.get();
    // Room for the largest head and body plus one chunk: 16384 + 65536 + 16384 = 98304 bytes by
    // default. Reading stops once the buffer is past this, so one sender can't hold the loop;
    // epoll reports what is left again.
    const std::size_t limit = HttpRequest::MAX_HEAD + m_limits.maxBody + READ_CHUNK;
    for (;;) {
        const auto before = connection.in.size();
        connection.in.resize(before + READ_CHUNK);
        const auto got = ::recv(fd, connection.in.data() + before, READ_CHUNK, 0);
        // Cuts the buffer back to what arrived; an error counts as zero bytes, so no padding
        // reaches the parser.
        connection.in.resize(before + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            Close(fd);
            return;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || connection.in.size() > limit)
            break;
    }
    // While parked, extra bytes only gather in the buffer. They are parsed in AfterWrite, which
    // keeps answers in the order of their requests.
    if (connection.state == State::Reading)
        Parse(connection);
    else if (connection.in.size() > limit)
        Close(fd); // a parked page that sends more than a request while it waits
}

// Starts again from the front of the buffer each time bytes arrive, and takes at most one request.
// The connection may be gone on return, as a refusal is sent and closed from here.
void HttpServer::Parse(Connection& connection) {
    if (connection.in.empty())
        return;
    auto reading = HttpRequest::Read(connection.in, m_limits.maxBody);
    switch (reading.progress) {
    case HttpRequest::Progress::Refused:
        Refuse(connection, reading.status);
        return;
    case HttpRequest::Progress::Incomplete:
        // The deadline is set once per request and later bytes don't extend it. If the first bytes
        // come 3 s into the idle time, the request must be whole by 8 s with the default limits,
        // however steadily it trickles.
        if (!connection.requestStarted) {
            connection.requestStarted = true;
            connection.deadline = Clock::now() + m_limits.readDeadline;
            NoteDeadline(connection.deadline);
        }
        if (reading.wantsContinue && !connection.continueSent) {
            connection.continueSent = true;
            [[maybe_unused]] const auto sent =
                ::send(connection.socket.get(), CONTINUE, std::char_traits<char>::length(CONTINUE), MSG_NOSIGNAL);
        }
        return;
    case HttpRequest::Progress::Complete:
        // Bytes behind this request stay in the buffer for the Parse at the end of AfterWrite.
        connection.in.erase(0, reading.consumed);
        Dispatch(connection, std::move(*reading.request), Priority::Command);
        return;
    }
}

void HttpServer::Dispatch(Connection& connection, HttpRequest request, Priority priority) {
    connection.state = State::Busy;
    connection.since = Clock::now();
    // Noted here because the request itself moves to a worker, and Respond needs both facts later.
    connection.keepAlive = request.keepAlive();
    connection.head = request.method() == "HEAD";
    // Watching nothing keeps further input from waking the level-triggered loop over and over.
    // Errors and hang-ups are still reported by epoll, so a vanished client is closed even while
    // Busy.
    Watch(connection, 0);
    {
        const std::lock_guard guard(m_jobsLock);
        auto& queue = priority == Priority::Command ? m_commands : m_screens;
        queue.push_back(Job{connection.socket.get(), connection.id, std::move(request)});
    }
    m_jobsReady.notify_one();
}

void HttpServer::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_jobsLock);
            m_jobsReady.wait(lock, [this] { return m_stopping || !m_commands.empty() || !m_screens.empty(); });
            if (m_stopping)
                return;
            // New requests enter as commands, long polls included; only those woken from parking
            // queue as screens, and they wait while a command is queued.
            auto& queue = m_commands.empty() ? m_screens : m_commands;
            job = std::move(queue.front());
            queue.pop_front();
        }
        Reply reply;
        try {
            // Runs without a lock and on several workers at once, so the handler must cope with
            // concurrent calls.
            reply = m_handler(job.request);
        } catch (...) {
            reply = PlainAnswer(INTERNAL_ERROR, "the server failed to answer.\n");
        }
        std::optional<HttpRequest> parked;
        // The connection gave its request away in Dispatch, so a Park has to carry it back for the
        // next try.
        if (std::holds_alternative<Park>(reply))
            parked = std::move(job.request);
        {
            const std::lock_guard guard(m_doneLock);
            m_done.push_back(Done{job.fd, job.id, std::move(reply), std::move(parked)});
        }
        Wake();
    }
}

void HttpServer::Finish(Done done) {
    // If descriptor 9 was closed and accepted again under a new id, the late result still carries
    // the old id and is dropped instead of reaching the wrong client.
    const auto found = m_connections.find(done.fd);
    // The client may have gone while its request was at work, and its descriptor been reused.
    if (found == m_connections.end() || found->second.id != done.id || found->second.state != State::Busy)
        return;
    auto& connection = found->second;
    if (auto* park = std::get_if<Park>(&done.reply)) {
        connection.state = State::Parked;
        connection.since = Clock::now();
        connection.park = std::move(*park);
        connection.parked = std::move(done.request);
        // A time already past is fine: Loop checks deadlines after Finish, so the timeout answer
        // goes out in the same pass.
        connection.deadline = connection.park.until;
        NoteDeadline(connection.deadline);
        // Input is watched while parked mainly so that a client's close is noticed.
        Watch(connection, EPOLLIN);
        // The version may have moved between the handler's look and now.
        if (connection.park.seen != m_version.load() && connection.parked)
            Dispatch(connection, std::move(*connection.parked), Priority::Screen);
        return;
    }
    connection.parked.reset();
    Respond(connection, std::get<HttpResponse>(done.reply));
}

void HttpServer::Respond(Connection& connection, const HttpResponse& response) {
    // A refusal, a client's wish to close or a stopping server each end the connection, and the
    // header sent then agrees with what AfterWrite does.
    const bool keepAlive = connection.keepAlive && !connection.closeAfterWrite && !m_stopping;
    connection.closeAfterWrite = !keepAlive;
    connection.out = response.Serialize(m_defaults, keepAlive,
                                        connection.head ? HttpResponse::Body::Omit : HttpResponse::Body::Include);
    connection.sent = 0;
    connection.state = State::Writing;
    connection.since = Clock::now();
    connection.deadline = connection.since + m_limits.writeDeadline;
    // Tries to send at once, without waiting for epoll. The connection may be destroyed by this
    // call, so nothing may use it afterwards.
    Flush(connection);
}

// Sends from where the last call stopped. If the socket takes 40000 of 100000 bytes, sent stays at
// 40000 and Loop calls again when there is room. The write deadline covers the whole answer and is
// not moved by progress.
void HttpServer::Flush(Connection& connection) {
    const int fd = connection.socket.get();
    while (connection.sent < connection.out.size()) {
        const auto sent = ::send(fd, connection.out.data() + connection.sent, connection.out.size() - connection.sent,
                                 MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Watch(connection, EPOLLOUT);
            NoteDeadline(connection.deadline);
            return;
        }
        if (sent <= 0) {
            Close(fd);
            return;
        }
        connection.sent += static_cast<std::size_t>(sent);
    }
    AfterWrite(connection);
}

void HttpServer::AfterWrite(Connection& connection) {
    if (connection.closeAfterWrite) {
        ::shutdown(connection.socket.get(), SHUT_WR);
        Close(connection.socket.get());
        return;
    }
    // From here the connection is like a fresh one, except that input already received is kept.
    connection.out.clear();
    connection.sent = 0;
    connection.state = State::Reading;
    connection.since = Clock::now();
    connection.deadline = connection.since + m_limits.idleDeadline;
    connection.requestStarted = false;
    connection.continueSent = false;
    NoteDeadline(connection.deadline);
    Watch(connection, EPOLLIN);
    // Epoll reports only bytes still in the socket, so a request already in the buffer would
    // otherwise wait for more input.
    Parse(connection); // a request that came in behind the one just answered
}

void HttpServer::Refuse(Connection& connection, int status) {
    connection.keepAlive = false;
    connection.closeAfterWrite = true;
    // Cleared because a previous HEAD on this connection would otherwise strip the body from the
    // refusal.
    connection.head = false;
    Respond(connection, PlainAnswer(status, "request refused\n"));
}

void HttpServer::WakeParked() {
    const auto version = m_version.load();
    if (version == m_wokenVersion)
        return;
    m_wokenVersion = version;
    // Any difference counts, not only a higher version. Dispatch neither adds nor removes
    // connections, so it may be called during this walk.
    for (auto& [fd, connection] : m_connections)
        if (connection.state == State::Parked && connection.park.seen != version && connection.parked)
            Dispatch(connection, std::move(*connection.parked), Priority::Screen);
}

void HttpServer::Expire(Clock::time_point now) {
    // NoteDeadline can only lower the value, so it is rebuilt here from the connections that still
    // have time left.
    m_nextDeadline = Clock::time_point::max();
    std::vector<int> expired;
    std::vector<int> unchanged;
    for (auto& [fd, connection] : m_connections) {
        // A request at work has no deadline here; its old one is ignored until Finish sets the
        // next state.
        if (connection.state == State::Busy)
            continue;
        if (connection.deadline > now)
            m_nextDeadline = std::min(m_nextDeadline, connection.deadline);
        else
            (connection.state == State::Parked ? unchanged : expired).push_back(fd);
    }
    for (const int fd : expired)
        Close(fd);
    // Answering may close a connection, so it is done outside the walk over them.
    for (const int fd : unchanged) {
        auto& connection = m_connections.at(fd);
        connection.parked.reset();
        Respond(connection, connection.park.onTimeout);
    }
}

// The one place where a connection is removed, so the peer count and the paused listener are kept
// right here. An unknown descriptor is ignored.
void HttpServer::Close(int fd) {
    const auto found = m_connections.find(fd);
    if (found == m_connections.end())
        return;
    ::epoll_ctl(m_epoll.get(), EPOLL_CTL_DEL, fd, nullptr);
    if (const auto peer = m_perPeer.find(found->second.peer); peer != m_perPeer.end() && --peer->second == 0)
        m_perPeer.erase(peer);
    // Destroys the Connection, whose Descriptor closes the socket; references to it end here,
    // while those to other entries stay valid.
    m_connections.erase(found);
    // A descriptor is free again, so the listener is watched once more, and clients already queued
    // are reported at the next wait.
    if (m_acceptPaused) {
        m_acceptPaused = false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = LISTEN_KEY;
        ::epoll_ctl(m_epoll.get(), EPOLL_CTL_MOD, m_listen.get(), &event);
    }
}

void HttpServer::Watch(Connection& connection, std::uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.u64 = static_cast<std::uint64_t>(connection.socket.get());
    ::epoll_ctl(m_epoll.get(), EPOLL_CTL_MOD, connection.socket.get(), &event);
}

// May leave a time that no connection holds any more, such as the idle deadline of one now closed.
// That costs one needless Expire, which then sets the right value.
void HttpServer::NoteDeadline(Clock::time_point deadline) {
    m_nextDeadline = std::min(m_nextDeadline, deadline);
}

} // namespace travona::viewer
