/*
 * Runs a real server against the fake phone and checks it from outside, over HTTP. Requests go in
 * through an httplib client, or through RawConnection where the exact bytes or the state of the
 * connection matter. What the phone got is then read from m_backend.received(), which shows that a
 * refused request stopped at the server and not merely that it got an error status. Tests of long
 * polls wait on a second thread or on several open connections while the screen is changed through
 * the backend. Each test calls Boot before it builds a client.
 */
#include "tests/viewer/ViewerFixture.h"

#include "device/viewer/ViewerEndpoint.h"
#include "tests/viewer/RawConnection.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <thread>

namespace travona::viewer::test {

namespace {

constexpr int OK = 200;
constexpr int NO_CONTENT = 204;
constexpr int BAD_REQUEST = 400;
constexpr int FORBIDDEN = 403;
// Longer than any read timeout set here, so a poll that is answered in time was ended by the event
// under test and not by its own expiry.
constexpr std::chrono::milliseconds NEVER = std::chrono::minutes(10);
constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// Posts one command and returns the parsed reply. A lost connection fails the test and gives a
// null value; a body that is not JSON gives a discarded value instead of an exception, since
// parsing is told not to throw.
nlohmann::json Command(httplib::Client& client, const nlohmann::json& body, int expectStatus = OK) {
    const auto result = client.Post("/api/command", body.dump(), "application/json");
    EXPECT_TRUE(result);
    if (!result)
        return {};
    EXPECT_EQ(result->status, expectStatus) << body.dump();
    return nlohmann::json::parse(result->body, nullptr, false);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

using ViewerServerTest = ViewerFixture;

TEST_F(ViewerServerTest, ApiAnswersOnlyWithThisBootsToken) {
    Boot();
    std::string wrong = m_server->token();
    // Changes the last digit alone, so the wrong token has the right length and the longest
    // possible matching start.
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::optional<std::string> header;
        std::string query;
        int status;
    };
    const Case cases[] = {
        {"no token", std::nullopt, "", FORBIDDEN},
        {"a wrong token", wrong, "", FORBIDDEN},
        {"a cut token", m_server->token().substr(1), "", FORBIDDEN},
        {"the token in the address, which the API does not take", std::nullopt, "?token=" + m_server->token(),
         FORBIDDEN},
        {"the token", m_server->token(), "", OK},
    };
    // A bare client is used, because the fixture's Client() would add the right token to every
    // request by default.
    for (const auto& c : cases) {
        httplib::Client client("127.0.0.1", m_server->port());
        httplib::Headers headers;
        if (c.header)
            headers.emplace(ViewerServer::TOKEN_HEADER, *c.header);
        // Reading the screen and sending a command are both tried, so neither route can be left
        // outside the token check.
        const auto screen = client.Get(("/api/screen" + c.query).c_str(), headers);
        ASSERT_TRUE(screen) << c.what;
        EXPECT_EQ(screen->status, c.status) << c.what;
        const auto command =
            client.Post("/api/command", headers, R"({"args":["battery","5"]})", "application/json");
        ASSERT_TRUE(command) << c.what;
        EXPECT_EQ(command->status, c.status) << c.what;
        if (c.status == OK) {
            EXPECT_TRUE(screen->body.starts_with(PNG_SIGNATURE));
        }
    }
    // Only the request with the token reached the phone.
    EXPECT_EQ(m_backend.received(), std::vector<std::string>{"battery 5"});
}

// A browser opening an address cannot add a header, so the page and its files take the token from
// the query. The page must pass it on in its own links, or the script it loads would be refused
// like the paths below.
TEST_F(ViewerServerTest, PageTakesTheTokenInItsAddressAndHandsItOn) {
    Boot();
    httplib::Client client("127.0.0.1", m_server->port());
    const auto page = client.Get(("/?token=" + m_server->token()).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, OK);
    EXPECT_NE(page->body.find("viewer.js?token=" + m_server->token()), std::string::npos);
    // The placeholder in the page must be gone, replaced by the token.
    EXPECT_EQ(page->body.find("__TRAVONA_TOKEN__"), std::string::npos);
    EXPECT_TRUE(page->has_header("Content-Security-Policy"));

    // No token on the page, none on a script, and a wrong short one on the style sheet.
    for (const char* path : {"/", "/viewer.js", "/viewer.css?token=0123"}) {
        const auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, FORBIDDEN) << path;
    }
    const auto script = client.Get(("/viewer.js?token=" + m_server->token()).c_str());
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, OK);
    EXPECT_EQ(script->get_header_value("Content-Type").rfind("text/javascript", 0), 0u);
}

TEST_F(ViewerServerTest, RefusesRequestsThatDoNotNameTheViewer) {
    Boot();
    const std::string port = std::to_string(m_server->port());
    // A neighbouring port that is certain to differ. Port 1 goes up to 2, since going down would
    // give 0.
    const std::string otherPort = std::to_string(m_server->port() == 1 ? 2 : m_server->port() - 1);
    struct Case {
        // A list of pairs and not a map, because one case sends Host twice: the right one first
        // must not hide the second.
        std::vector<std::pair<std::string, std::string>> headers;
        int status;
    };
    const Case cases[] = {
        {{{"Host", "127.0.0.1:" + port}}, OK},
        {{{"Host", "localhost:" + port}, {"Origin", "http://localhost:" + port}}, OK},
        {{{"Host", "127.0.0.1:" + port}, {"Origin", "http://127.0.0.1:" + port}}, OK},
        // A site that points its own name at this machine.
        {{{"Host", "attacker.example:" + port}}, FORBIDDEN},
        {{{"Host", "127.0.0.1:" + otherPort}}, FORBIDDEN},
        {{{"Host", "127.0.0.1"}}, FORBIDDEN},
        {{{"Host", "127.0.0.1:" + port}, {"Host", "attacker.example:" + port}}, FORBIDDEN},
        // A page elsewhere that sends its requests here.
        {{{"Host", "127.0.0.1:" + port}, {"Origin", "http://attacker.example"}}, FORBIDDEN},
        {{{"Host", "127.0.0.1:" + port}, {"Origin", "null"}}, FORBIDDEN},
        {{{"Host", "127.0.0.1:" + port}, {"Origin", "https://127.0.0.1:" + port}}, FORBIDDEN},
        {{{"Host", "127.0.0.1:" + port}, {"Origin", "http://127.0.0.1:" + otherPort}}, FORBIDDEN},
    };
    for (const auto& c : cases) {
        // The token is right in every case, so a refusal can come from Host or Origin alone.
        httplib::Headers headers{{ViewerServer::TOKEN_HEADER, m_server->token()}};
        std::string described;
        for (const auto& [name, value] : c.headers) {
            headers.emplace(name, value);
            described += name + ": " + value + "; ";
        }
        httplib::Client client("127.0.0.1", m_server->port());
        const auto command =
            client.Post("/api/command", headers, R"({"args":["status"]})", "application/json");
        ASSERT_TRUE(command) << described;
        EXPECT_EQ(command->status, c.status) << described;
        // The page is held to the same rule as the API, although it takes its token from the
        // address.
        const auto page = client.Get(("/?token=" + m_server->token()).c_str(), headers);
        ASSERT_TRUE(page) << described;
        EXPECT_EQ(page->status, c.status) << described;
    }
}

TEST_F(ViewerServerTest, CommandsGoToThePhoneAndTheirAnswersComeBack) {
    Boot();
    auto client = Client();
    // Compares the whole object, so an extra field in a plain answer would fail here.
    EXPECT_EQ(Command(client, {{"args", {"battery", "81"}}}), (nlohmann::json{{"ok", true}, {"text", ""}}));
    const auto status = Command(client, {{"args", {"status"}}});
    EXPECT_EQ(status["ok"], true);
    EXPECT_NE(status["text"].get<std::string>().find("battery 81\n"), std::string::npos);
    // A command the phone does not know is still a well formed request: the status stays 200, and
    // the failure shows in ok and text.
    const auto unknown = Command(client, {{"args", {"frobnicate"}}});
    EXPECT_EQ(unknown["ok"], false);
    EXPECT_FALSE(unknown["text"].get<std::string>().empty());

    // Words with blanks and quotes arrive as they were sent.
    Command(client, {{"args", {"call", "+44 20 7946 0000", "Ann \"Nan\" O'Neil"}}});
    EXPECT_EQ(m_backend.received().back(), "call +44 20 7946 0000 Ann \"Nan\" O'Neil");

    // Unlike an unknown command, a body of the wrong shape is a 400: broken JSON, args missing,
    // empty, not a list or holding a number, and a list where the object should be.
    for (const std::string body :
         {"not json", "{}", R"({"args":[]})", R"({"args":"status"})", R"({"args":[1]})", R"(["status"])"}) {
        const auto result = client.Post("/api/command", body, "application/json");
        ASSERT_TRUE(result) << body;
        EXPECT_EQ(result->status, BAD_REQUEST) << body;
    }
}

TEST_F(ViewerServerTest, CommandsThatNameAHostFileAreRefused) {
    Boot();
    auto client = Client();
    // Lies beside the test's root, not in it, and carries the port to keep its name apart from
    // that of other running tests.
    const auto target =
        m_root.parent_path() / ("travona-viewer-shot-" + std::to_string(m_server->port()) + ".png");
    // The command word is matched whatever its case, and for a contact it is the word after the
    // name that counts as a file.
    const std::vector<std::vector<std::string>> refused = {
        {"shot", target.string()},
        {"SHOT", target.string()},
        {"contact", "add", "Smith, Ann", "/etc/passwd"},
    };
    for (const auto& words : refused) {
        const auto answer = Command(client, {{"args", words}});
        EXPECT_EQ(answer["ok"], false) << words.front();
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    // Nothing was passed on, so the refusal came before the phone and not from it.
    EXPECT_TRUE(m_backend.received().empty());
    // A contact without a picture names no host file.
    Command(client, {{"args", {"contact", "add", "Smith, Ann"}}});
    EXPECT_EQ(m_backend.received(), std::vector<std::string>{"contact add Smith, Ann"});
}

TEST_F(ViewerServerTest, LongPollAnswersAsSoonAsTheScreenChanges) {
    Boot(NEVER);
    // Taken before the thread starts, so that the poll asks for a change after a version known to
    // this test.
    const auto seen = m_backend.ScreenVersion();
    std::optional<httplib::Response> polled;
    std::thread poll([&] {
        auto client = Client();
        client.set_read_timeout(std::chrono::minutes(5));
        if (auto result = client.Get(("/api/screen?after=" + std::to_string(seen)).c_str()))
            polled = *result;
    });
    // The change must come once the poll is waiting. If it came first, the poll would already be
    // behind and answered at once, and the test would pass without anything having been woken.
    m_backend.WaitForWaiters(1);
    m_backend.Execute({"battery", "50"});
    // The join also makes it valid to read what the thread stored in polled.
    poll.join();
    ASSERT_TRUE(polled);
    EXPECT_EQ(polled->status, OK);
    EXPECT_EQ(polled->get_header_value("X-Screen-Version"), std::to_string(m_backend.ScreenVersion()));
    EXPECT_NE(polled->get_header_value("X-Screen-Version"), std::to_string(seen));
    EXPECT_EQ(polled->get_header_value("X-Screen-Width"), "240");
    EXPECT_EQ(polled->get_header_value("X-Screen-Height"), "320");
    EXPECT_EQ(polled->body, std::string(reinterpret_cast<const char*>(m_backend.ScreenPng().data()),
                                        m_backend.ScreenPng().size()));

    // A page that is behind gets the screen at once.
    auto client = Client();
    // The version in seen is now an old one, and with a poll time of ten minutes an answer here
    // cannot come from expiry.
    const auto behind = client.Get(("/api/screen?after=" + std::to_string(seen)).c_str());
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->status, OK);
}

TEST_F(ViewerServerTest, LongPollWithoutChangeEndsWithNoContent) {
    // Short enough for the poll to run out by itself while nothing changes the screen.
    Boot(std::chrono::milliseconds(20));
    auto client = Client();
    const auto seen = std::to_string(m_backend.ScreenVersion());
    const auto result = client.Get(("/api/screen?after=" + seen).c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, NO_CONTENT);
    // The empty answer still names the version, which is unchanged, so a page can poll again from
    // it.
    EXPECT_EQ(result->get_header_value("X-Screen-Version"), seen);
    EXPECT_TRUE(result->body.empty());
    // A version that is not a number is refused and not taken as 0 or as missing.
    const auto bad = client.Get("/api/screen?after=soon");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, BAD_REQUEST);
}

TEST_F(ViewerServerTest, StopEndsOutstandingLongPolls) {
    Boot(NEVER);
    std::thread poll([&] {
        auto client = Client();
        client.set_read_timeout(std::chrono::minutes(5));
        const auto result =
            client.Get(("/api/screen?after=" + std::to_string(m_backend.ScreenVersion())).c_str());
        // Stopping may cut the connection before the answer gets through, so no result is accepted
        // as well. What has to hold is that the poll ends, since the join below waits for it.
        if (result) {
            EXPECT_EQ(result->status, NO_CONTENT);
        }
    });
    // Without this wait, Stop could run before the poll had reached the server, and no outstanding
    // poll would be tested.
    m_backend.WaitForWaiters(1);
    m_server->Stop();
    poll.join();
    // The stopped server object still exists, so its port and token can be read; the request
    // itself must find nobody listening.
    EXPECT_FALSE(Client().Get("/api/screen"));
}

// What a client that takes its time, or many that do nothing, may cost: their own connections only.
TEST_F(ViewerServerTest, SlowAndIdleClientsLeaveValidRequestsAnswered) {
    // Short, so that the unfinished requests below expire during the test; a read in RawConnection
    // waits up to 20 seconds by default, well beyond it.
    constexpr std::chrono::milliseconds DEADLINE{300};
    Boot(ViewerServer::LONG_POLL, DEADLINE);
    // More idle connections than one peer may hold: the oldest of them make way.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 200; ++i)
        idle.push_back(std::make_unique<RawConnection>(m_server->port()));
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_server->port()));
        // The blank line that ends a head is never sent, so the server cannot regard this request
        // as complete.
        ASSERT_TRUE(slow.back()->Send("POST /api/command HTTP/1.1\r\nHost: " + OwnHost() + "\r\n"));
    }
    // One ordinary client and one new raw connection must both be served while the idle and slow
    // ones are still around.
    auto client = Client();
    EXPECT_EQ(Command(client, {{"args", {"battery", "7"}}})["ok"], true);
    RawConnection fresh(m_server->port());
    ASSERT_TRUE(fresh.Send(ApiHead("GET /api/screen")));
    EXPECT_EQ(fresh.Read().status, OK);
    // A request not finished within the deadline ends its connection without an answer.
    for (auto& connection : slow)
        EXPECT_TRUE(connection->Closed());
    // The eight half sent commands left no trace at the phone.
    EXPECT_EQ(m_backend.received(), std::vector<std::string>{"battery 7"});
}

TEST_F(ViewerServerTest, TwentyOpenPagesLeaveCommandsAnsweredAtOnce) {
    Boot(NEVER);
    const auto seen = m_backend.ScreenVersion();
    std::vector<std::unique_ptr<RawConnection>> pages;
    for (int i = 0; i < 20; ++i) {
        pages.push_back(std::make_unique<RawConnection>(m_server->port()));
        // The answers are not read yet, so all twenty polls stay open while the commands below
        // run.
        ASSERT_TRUE(pages.back()->Send(ApiHead("GET /api/screen?after=" + std::to_string(seen))));
    }
    auto client = Client();
    // A command made to wait behind a poll would be held for up to ten minutes and so miss this
    // limit.
    client.set_read_timeout(std::chrono::seconds(5));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Command(client, {{"args", {"status"}}})["ok"], true);
    // No wait for the polls is needed here: one that reaches the server after the change is behind
    // and gets the same new screen at once.
    m_backend.Execute({"battery", "50"});
    for (auto& page : pages) {
        const auto answer = page->Read();
        EXPECT_EQ(answer.status, OK);
        EXPECT_NE(answer.text.find("X-Screen-Version: " + std::to_string(m_backend.ScreenVersion())),
                  std::string::npos);
    }
}

// Twenty commands share one connection, which shows that each body is consumed exactly and that
// the next head is found right after it.
TEST_F(ViewerServerTest, AKeptAliveConnectionTakesRequestAfterRequestEachAnsweredInOneWrite) {
    Boot();
    const std::string body = R"({"args":["battery","9"]})";
    RawConnection connection(m_server->port());
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(connection.Send(ApiHead("POST /api/command", body.size()) + body)) << i;
        const auto answer = connection.Read();
        ASSERT_EQ(answer.status, OK) << i;
        // One recv must bring head and body together. A server that wrote them separately could
        // need two, which is what the count is there to show.
        EXPECT_EQ(answer.reads, 1) << i << ": the answer came in pieces";
        EXPECT_NE(answer.text.find("Connection: keep-alive"), std::string::npos) << i;
    }
    // Two requests sent together are answered in order; one that says close is the last.
    ASSERT_TRUE(connection.Send(ApiHead("GET /api/screen") + "GET /nowhere HTTP/1.1\r\nHost: " + OwnHost() +
                                "\r\nConnection: close\r\n" + ViewerServer::TOKEN_HEADER + ": " +
                                m_server->token() + "\r\n\r\n"));
    EXPECT_EQ(connection.Read().status, OK);
    // An unknown path with a valid token and host is a 404, not a refusal.
    EXPECT_EQ(connection.Read().status, 404);
    EXPECT_TRUE(connection.Closed());
}

TEST_F(ViewerServerTest, RequestsThatCannotBeReadOneWayAreRefusedAndClosed) {
    Boot();
    // Host and token are right in each case, so the status comes from the way the request is
    // written and not from the guard.
    const std::string host = "Host: " + OwnHost() + "\r\n";
    const std::string token = std::string(ViewerServer::TOKEN_HEADER) + ": " + m_server->token() + "\r\n";
    // Each entry is a whole request and its status. Two lengths that disagree, 2 and 3 for the
    // body {}, leave the end of the request open, so it is a 400. A well formed length that is too
    // large is a 413, a head that is too long a 431, a chunked body a 501 and another protocol
    // version a 505.
    const std::pair<std::string, int> cases[] = {
        {"POST /api/command HTTP/1.1\r\n" + host + token + "Transfer-Encoding: chunked\r\n\r\n", 501},
        {"POST /api/command HTTP/1.1\r\n" + host + token + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400},
        {"POST /api/command HTTP/1.1\r\n" + host + token + "Content-Length: 99999999\r\n\r\n", 413},
        {"POST /api/command HTTP/1.1\r\n" + host + token + "Content-Length: -1\r\n\r\n", 400},
        {"GET /api/screen HTTP/1.1\r\n" + host + token + "X-Folded: a\r\n b\r\n\r\n", 400},
        {"GET /api/screen HTTP/1.1\r\n" + host + token + "No colon here\r\n\r\n", 400},
        {"GET /api/screen HTTP/1.1\r\n" + host + token + "X-Odd: a\rb\r\n\r\n", 400},
        {"GET /api/screen HTTP/1.1\r\n" + host + token + "Bad Name: a\r\n\r\n", 400},
        {"GET /api/screen?after=%zz HTTP/1.1\r\n" + host + token + "\r\n", 400},
        {"GET /api/screen HTTP/2.0\r\n" + host + token + "\r\n", 505},
        {"GET api/screen HTTP/1.1\r\n" + host + token + "\r\n", 400},
        {"GET /api/screen HTTP/1.1\r\n" + host + token + "X-Long: " + std::string(20'000, 'a') + "\r\n\r\n", 431},
    };
    for (const auto& [request, status] : cases) {
        // A new connection for each case, because the server closes it after refusing: where the
        // next request would begin is no longer certain.
        RawConnection connection(m_server->port());
        ASSERT_TRUE(connection.Send(request));
        // The message is cut to 120 characters, as one of the requests holds a header of 20,000.
        EXPECT_EQ(connection.Read().status, status) << request.substr(0, 120);
        EXPECT_TRUE(connection.Closed()) << request.substr(0, 120);
    }
    auto client = Client();
    EXPECT_EQ(Command(client, {{"args", {"status"}}})["ok"], true);
    // The commands among the refused requests never got to the phone; the one sent afterwards did.
    EXPECT_EQ(m_backend.received(), std::vector<std::string>{"status"});
}

TEST_F(ViewerServerTest, PublishesAFreshTokenThatOnlyItsOwnerCanRead) {
    Boot();
    const auto first = m_server->token();
    // At least 32 hexadecimal digits, which is room for 128 bits.
    EXPECT_GE(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Both files hold one value and a line end, so a reader has to strip the last character.
    EXPECT_EQ(ReadFile(m_root / ViewerEndpoint::TOKEN_FILE), first + "\n");
    EXPECT_EQ(ReadFile(m_root / ViewerEndpoint::PORT_FILE), std::to_string(m_server->port()) + "\n");
    struct stat info {};
    ASSERT_EQ(::stat((m_root / ViewerEndpoint::TOKEN_FILE).c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Stopping takes both files away, so they do not point to a server that is gone.
    m_server->Stop();
    EXPECT_FALSE(std::filesystem::exists(m_root / ViewerEndpoint::TOKEN_FILE));
    EXPECT_FALSE(std::filesystem::exists(m_root / ViewerEndpoint::PORT_FILE));

    // A token file left readable by others (an older boot, a copied root) is replaced by a private one.
    std::ofstream(m_root / ViewerEndpoint::TOKEN_FILE) << "old\n";
    std::filesystem::permissions(m_root / ViewerEndpoint::TOKEN_FILE, std::filesystem::perms::all);
    // Starts a second server in the same root, over the file just opened to everyone. Its token
    // must be new, and the mode must be 0600 again: writing into the existing file would have kept
    // the wide permissions.
    Boot();
    EXPECT_NE(m_server->token(), first);
    ASSERT_EQ(::stat((m_root / ViewerEndpoint::TOKEN_FILE).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(m_root / ViewerEndpoint::TOKEN_FILE), m_server->token() + "\n");
}

TEST_F(ViewerServerTest, ABusyPortIsReportedInOneSentence) {
    Boot();
    FakeBackend other;
    // Takes the port in use and also the same root, so a failed start has the chance to overwrite
    // the token of the running viewer.
    ViewerServer second(other, {m_root, ListenAddress("127.0.0.1", m_server->port())});
    const auto error = second.Start();
    // The message must name the address and port that could not be had, the part a user needs to
    // choose another.
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(m_server->port())),
              std::string::npos);
    // The running viewer's token is still the one in the root.
    EXPECT_EQ(ReadFile(m_root / ViewerEndpoint::TOKEN_FILE), m_server->token() + "\n");
}

} // namespace travona::viewer::test
