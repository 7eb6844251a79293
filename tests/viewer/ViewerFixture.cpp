/*
 * Gives each test a directory of its own and, once Boot is called, a running server in it, then
 * builds requests that this server accepts. The helpers read the port and token from the server,
 * so they work only after Boot.
 */
#include "tests/viewer/ViewerFixture.h"

#include <random>

namespace travona::viewer::test {

void ViewerFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random suffix keeps runs of the same test at the same time out of each other's
    // directory.
    m_root = std::filesystem::temp_directory_path() /
             ("travona-viewer-" + std::string(info->name()) + "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_root);
}

void ViewerFixture::TearDown() {
    // The server goes first, so that it no longer uses the directory when that is deleted.
    m_server.reset();
    std::filesystem::remove_all(m_root);
}

void ViewerFixture::Boot(std::chrono::milliseconds longPoll, std::chrono::milliseconds requestDeadline) {
    // Port 0 lets the system choose a free port. On a second Boot the old server is destroyed by
    // this assignment, before the new one starts.
    m_server = std::make_unique<ViewerServer>(
        m_backend, ViewerServer::Options{m_root, ListenAddress("127.0.0.1", 0), longPoll, requestDeadline});
    ASSERT_EQ(m_server->Start(), "");
}

std::string ViewerFixture::OwnHost() const {
    return "127.0.0.1:" + std::to_string(m_server->port());
}

httplib::Client ViewerFixture::Client() const {
    httplib::Client client("127.0.0.1", m_server->port());
    client.set_default_headers(PageHeaders());
    return client;
}

httplib::Headers ViewerFixture::PageHeaders() const {
    return {{ViewerServer::TOKEN_HEADER, m_server->token()}, {"Origin", "http://" + OwnHost()}};
}

// The caller appends the body itself; a length of 0 leaves out both content headers.
std::string ViewerFixture::ApiHead(const std::string& requestLine, std::size_t contentLength) const {
    std::string head = requestLine + " HTTP/1.1\r\nHost: " + OwnHost() + "\r\n" + ViewerServer::TOKEN_HEADER + ": " +
                       m_server->token() + "\r\n";
    if (contentLength != 0)
        head += "Content-Type: application/json\r\nContent-Length: " + std::to_string(contentLength) + "\r\n";
    return head + "\r\n";
}

} // namespace travona::viewer::test
