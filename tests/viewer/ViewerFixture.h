#pragma once
// A viewer on loopback over the fake phone, in a root of its own, and an HTTP client that presents
// itself as the page would.

#include "device/viewer/ViewerServer.h"
#include "tests/viewer/FakeBackend.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace travona::viewer::test {

class ViewerFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server; long polls give up after `longPoll`.
    void Boot(std::chrono::milliseconds longPoll = ViewerServer::LONG_POLL,
              std::chrono::milliseconds requestDeadline = ViewerServer::Options{}.request_deadline);
    std::string OwnHost() const;
    // A client that sends the token and the viewer's own Host, as the page does.
    httplib::Client Client() const;
    httplib::Headers PageHeaders() const;
    // The head of an API request as the page sends it, ending with the blank line.
    std::string ApiHead(const std::string& requestLine, std::size_t contentLength = 0) const;

    std::filesystem::path m_root;
    FakeBackend m_backend;
    std::unique_ptr<ViewerServer> m_server;
};

} // namespace travona::viewer::test
