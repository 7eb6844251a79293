/*
 * Runs the `ctl` client inside the test process against a phone served from a temporary root, and
 * checks its exit code, its two output streams and what reached the fake backend. Boot starts the
 * server, and the client finds it through the endpoint published under the root. The codes
 * expected are 0 for success, 1 for a command or connection that failed and 2 for wrong usage.
 */
#include "tests/viewer/ViewerFixture.h"

#include "device/viewer/CtlClient.h"
#include "device/viewer/ViewerEndpoint.h"

#include <fstream>
#include <sstream>

namespace travona::viewer::test {

namespace {

struct Run {
    int code;
    std::string out;
    std::string err;
};

// String streams take the place of stdout and stderr, so a test can check that an answer and an
// error each went to the right one.
Run Ctl(const std::filesystem::path& root, const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCtl(root, args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

using CtlClientTest = ViewerFixture;

TEST_F(CtlClientTest, PrintsTheAnswerOfTheRunningPhone) {
    Boot();
    const auto set = Ctl(m_root, {"battery", "81"});
    EXPECT_EQ(set.code, 0);
    EXPECT_EQ(set.out, "");
    const auto status = Ctl(m_root, {"status"});
    EXPECT_EQ(status.code, 0);
    EXPECT_NE(status.out.find("battery 81\n"), std::string::npos);
    EXPECT_EQ(status.err, "");
    EXPECT_EQ(m_backend.received(), (std::vector<std::string>{"battery 81", "status"}));
}

TEST_F(CtlClientTest, AFailedCommandGoesToStderrWithExitOne) {
    Boot();
    const auto run = Ctl(m_root, {"frobnicate", "now"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "unknown command frobnicate.\n");
}

TEST_F(CtlClientTest, ShotWritesThePictureThePhoneSends) {
    Boot();
    // Given to the backend directly, so it is the one entry in received() and the shot that
    // follows must add none.
    m_backend.Execute({"battery", "40"});
    const auto file = m_root / "out.png";
    EXPECT_EQ(Ctl(m_root, {"shot", file.string()}).code, 0);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, m_backend.ScreenPng());
    // The picture was fetched, not asked for as a command that would write the file on the phone's side.
    EXPECT_EQ(m_backend.received(), std::vector<std::string>{"battery 40"});

    // A missing file name is a usage error, while a file that cannot be written is a failure.
    EXPECT_EQ(Ctl(m_root, {"shot"}).code, 2);
    EXPECT_EQ(Ctl(m_root, {"shot", (m_root / "no-such-folder" / "out.png").string()}).code, 1);
}

TEST_F(CtlClientTest, SaysSoWhenNoPhoneIsRunning) {
    const auto never = Ctl(m_root, {"status"});
    EXPECT_EQ(never.code, 1);
    EXPECT_NE(never.err.find("no phone is running on " + m_root.string()), std::string::npos);

    // Files left behind by a phone that died: the port answers no more.
    Boot();
    const auto port = m_server->port();
    // Takes the port and token while the server is still running; publishing them after Stop puts
    // back files that lead nowhere.
    const ViewerEndpoint stale("127.0.0.1", port, m_server->token());
    m_server->Stop();
    ASSERT_EQ(stale.Publish(m_root), "");
    const auto dead = Ctl(m_root, {"status"});
    EXPECT_EQ(dead.code, 1);
    EXPECT_NE(dead.err.find("no phone is running at 127.0.0.1:" + std::to_string(port)), std::string::npos);
    // One newline means that the whole complaint is a single line.
    EXPECT_EQ(std::count(dead.err.begin(), dead.err.end(), '\n'), 1);

    // The next start takes the root over: its own files, and `ctl` reaches it.
    Boot();
    EXPECT_NE(m_server->token(), stale.token());
    EXPECT_EQ(Ctl(m_root, {"battery", "3"}).code, 0);
    EXPECT_EQ(m_backend.received(), std::vector<std::string>{"battery 3"});
}

TEST_F(CtlClientTest, AStaleTokenIsRefused) {
    Boot();
    // The port is right and the token is a fresh one, so the client reaches the server and is
    // turned away there, before the backend sees a command.
    const ViewerEndpoint stale("127.0.0.1", m_server->port(), ViewerEndpoint::NewToken());
    ASSERT_EQ(stale.Publish(m_root), "");
    const auto run = Ctl(m_root, {"status"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("refused"), std::string::npos);
    EXPECT_TRUE(m_backend.received().empty());
}

TEST_F(CtlClientTest, NoCommandIsAUsageError) {
    EXPECT_EQ(Ctl(m_root, {}).code, 2);
}

} // namespace travona::viewer::test
