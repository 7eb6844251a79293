// The page sends a typed line as it is and the server reads it into words by the console's rules;
// listings come back read the same way, so the page never splits a line itself.

#include "tests/viewer/ViewerFixture.h"

#include <nlohmann/json.hpp>

namespace travona::viewer::test {

namespace {

constexpr int OK = 200;
constexpr int BAD_REQUEST = 400;

nlohmann::json Post(httplib::Client& client, const nlohmann::json& body, int expectStatus = OK) {
    const auto result = client.Post("/api/command", body.dump(), "application/json");
    EXPECT_TRUE(result);
    if (!result)
        return {};
    EXPECT_EQ(result->status, expectStatus) << body.dump();
    return nlohmann::json::parse(result->body, nullptr, false);
}

} // namespace

using TypedLineTest = ViewerFixture;

TEST_F(TypedLineTest, ALineIsSplitAsAScriptLineIsAndABrokenOneReachesNothing) {
    Boot();
    auto client = Client();
    EXPECT_TRUE(Post(client, {{"line", "  battery \"81\"  "}})["ok"]);
    const auto unclosed = Post(client, {{"line", "battery \"8"}});
    EXPECT_FALSE(unclosed["ok"]);
    EXPECT_EQ(unclosed["text"], "A quoted argument is not closed.");
    EXPECT_TRUE(Post(client, {{"line", "   "}})["ok"]);
    Post(client, {{"line", "battery 5"}, {"args", {"battery", "6"}}}, BAD_REQUEST);
    Post(client, {{"line", 5}}, BAD_REQUEST);
    // A typed line meets the same refusals as words do.
    EXPECT_FALSE(Post(client, {{"line", "shot /tmp/x.png"}})["ok"]);
    EXPECT_EQ(m_backend.received(), std::vector<std::string>{"battery 81"});
}

TEST_F(TypedLineTest, AListingComesBackAsTheWordsOfEachLineWithItsIndent) {
    Boot();
    auto client = Client();
    const auto answer = Post(client, {{"args", {"windows"}}, {"split", true}});
    ASSERT_TRUE(answer["ok"]);
    ASSERT_EQ(answer["lines"].size(), 4u) << answer.dump();
    EXPECT_EQ(answer["lines"][1]["indent"], 2);
    EXPECT_EQ(answer["lines"][1]["words"][1], "Lumidesk");
    EXPECT_EQ(answer["lines"][3]["indent"], 0);
    EXPECT_EQ(answer["lines"][3]["words"][2], "Lock \"now\"");
    EXPECT_EQ(answer["lines"][3]["words"].size(), 6u);
    // Without asking, the answer is the text alone, as before.
    EXPECT_FALSE(Post(client, {{"args", {"windows"}}}).contains("lines"));
}

TEST_F(TypedLineTest, EveryModuleOfThePageIsServedAndNothingElse) {
    Boot();
    auto client = Client();
    for (const char* name : {"/viewer.js", "/phone.js", "/screen.js", "/panel-console.js", "/viewer.css"}) {
        const auto result = client.Get(std::string(name) + "?token=" + m_server->token());
        ASSERT_TRUE(result) << name;
        EXPECT_EQ(result->status, OK) << name;
        // Each module reaches the others with this boot's token in their addresses.
        EXPECT_EQ(result->body.find("__TRAVONA_TOKEN__"), std::string::npos) << name;
    }
    for (const char* name : {"/missing.js", "/..%2Fviewer.js", "/viewer.js.map"}) {
        const auto result = client.Get(std::string(name) + "?token=" + m_server->token());
        ASSERT_TRUE(result) << name;
        EXPECT_EQ(result->status, 404) << name;
    }
}

} // namespace travona::viewer::test
