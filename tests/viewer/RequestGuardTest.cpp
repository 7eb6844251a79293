/*
 * Checks the guard that decides, from a request's Host, Origin and token, whether the viewer
 * serves it. Host and Origin rules are first tested alone through IsOwnHost and IsOwnOrigin, then
 * together with the token through Check, which returns a Verdict. Each guard is built from a
 * listen address and a token, and the listen address decides which hosts count as its own.
 */
#include "device/viewer/RequestGuard.h"

#include <gtest/gtest.h>

namespace travona::viewer::test {

namespace {

const std::string TOKEN = "00112233445566778899aabbccddeeff";

struct HostCase {
    const char* listen;
    std::uint16_t port;
    const char* host;
    bool own;
};

} // namespace

TEST(RequestGuardTest, HostMustNameTheViewer) {
    const HostCase cases[] = {
        {"127.0.0.1", 8240, "127.0.0.1:8240", true},
        {"127.0.0.1", 8240, "LOCALHOST:8240", true},
        {"127.0.0.1", 8240, "127.0.0.1:8241", false},
        {"127.0.0.1", 8240, "127.0.0.1", false},
        {"127.0.0.1", 8240, "127.0.0.1:", false},
        {"127.0.0.1", 8240, "127.0.0.1:8240x", false},
        {"127.0.0.1", 8240, "rebound.example:8240", false},
        {"127.0.0.1", 8240, "127.0.0.2:8240", false},
        {"127.0.0.1", 80, "127.0.0.1", true}, // a browser leaves out the default port
        {"::1", 8240, "[::1]:8240", true},
        {"::1", 8240, "::1:8240", false},
        {"192.168.7.2", 8240, "192.168.7.2:8240", true},
        {"192.168.7.2", 8240, "localhost:8240", false},
        {"0.0.0.0", 8240, "10.1.2.3:8240", true},
        {"0.0.0.0", 8240, "localhost:8240", true},
        {"0.0.0.0", 8240, "phone.example:8240", false},
        {"::", 8240, "[fe80::1]:8240", true},
    };
    for (const auto& c : cases) {
        const RequestGuard guard(ListenAddress(c.listen, c.port), TOKEN);
        EXPECT_EQ(guard.IsOwnHost(c.host), c.own) << c.listen << ":" << c.port << " Host " << c.host;
    }
}

TEST(RequestGuardTest, AWildcardListenerAdmitsOnlyWholeAddresses) {
    using namespace std::string_view_literals;
    const RequestGuard v4(ListenAddress("0.0.0.0", 8240), TOKEN);
    EXPECT_FALSE(v4.IsOwnHost("10.1.2.3\0rebound.example:8240"sv));
    EXPECT_EQ(v4.Check("10.1.2.3\0rebound.example:8240"sv, std::nullopt, TOKEN), Verdict::BadHost);
    const RequestGuard v6(ListenAddress("::", 8240), TOKEN);
    EXPECT_FALSE(v6.IsOwnHost("[fe80::1\0rebound.example]:8240"sv));
}

TEST(RequestGuardTest, OriginMustBeThePagesOwn) {
    const RequestGuard guard(ListenAddress("127.0.0.1", 8240), TOKEN);
    EXPECT_TRUE(guard.IsOwnOrigin("http://127.0.0.1:8240"));
    EXPECT_TRUE(guard.IsOwnOrigin("http://localhost:8240"));
    // The scheme, host and port must all match and nothing may follow them: a path, https or a
    // left out port is enough to refuse.
    for (const char* origin : {"null", "", "https://127.0.0.1:8240", "http://127.0.0.1:8240/x",
                               "http://127.0.0.1", "http://evil.example:8240", "file://"})
        EXPECT_FALSE(guard.IsOwnOrigin(origin)) << origin;
}

TEST(RequestGuardTest, VerdictNamesTheFirstFault) {
    const RequestGuard guard(ListenAddress("127.0.0.1", 8240), TOKEN);
    const std::string own = "127.0.0.1:8240";
    const std::string page = "http://127.0.0.1:8240";
    // A request without an Origin is allowed, but one without a Host is not. Each refusal below
    // spoils one part and keeps the other two right, so the verdict can name that part alone.
    EXPECT_EQ(guard.Check(own, std::nullopt, TOKEN), Verdict::Allowed);
    EXPECT_EQ(guard.Check(own, page, TOKEN), Verdict::Allowed);
    EXPECT_EQ(guard.Check(std::nullopt, page, TOKEN), Verdict::BadHost);
    EXPECT_EQ(guard.Check(own, std::string("http://evil.example"), TOKEN), Verdict::BadOrigin);
    EXPECT_EQ(guard.Check(own, page, std::nullopt), Verdict::BadToken);
    EXPECT_EQ(guard.Check(own, page, std::string("")), Verdict::BadToken);
    // One digit too many, then the right length with the last digit changed from f to e: neither a
    // matching prefix nor a matching length is enough.
    EXPECT_EQ(guard.Check(own, page, TOKEN + "0"), Verdict::BadToken);
    EXPECT_EQ(guard.Check(own, page, TOKEN.substr(0, TOKEN.size() - 1) + "e"), Verdict::BadToken);
    // A server without a token admits no one, not everyone.
    const RequestGuard empty(ListenAddress("127.0.0.1", 8240), "");
    EXPECT_EQ(empty.Check(own, page, std::string("")), Verdict::BadToken);
}

} // namespace travona::viewer::test
