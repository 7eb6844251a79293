/*
 * Checks how a host:port text becomes a ListenAddress and what that address then tells about
 * itself. One table holds texts that must parse, with the host, port, loopback answer and connect
 * host expected of each. A list holds texts that must be refused with a message, and a last test
 * covers an address built without parsing.
 */
#include "device/viewer/ListenAddress.h"

#include <gtest/gtest.h>

namespace travona::viewer::test {

TEST(ListenAddressTest, ParsesAddressesAndTellsLoopbackFromTheRest) {
    struct Case {
        const char* text;
        const char* host;
        std::uint16_t port;
        bool loopback;
        const char* connect;
    };
    const Case cases[] = {
        {"127.0.0.1:8240", "127.0.0.1", 8240, true, "127.0.0.1"},
        {"127.1.2.3:0", "127.1.2.3", 0, true, "127.1.2.3"},
        {"localhost:9000", "localhost", 9000, true, "localhost"},
        {"[::1]:8240", "::1", 8240, true, "::1"},
        {"[::ffff:127.0.0.1]:8240", "::ffff:127.0.0.1", 8240, true, "::ffff:127.0.0.1"},
        {"0.0.0.0:8240", "0.0.0.0", 8240, false, "127.0.0.1"},
        {"[::]:8240", "::", 8240, false, "::1"},
        {"192.168.1.5:80", "192.168.1.5", 80, false, "192.168.1.5"},
        {"128.0.0.1:8240", "128.0.0.1", 8240, false, "128.0.0.1"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto address = ListenAddress::Parse(c.text, error);
        ASSERT_TRUE(address) << c.text << ": " << error;
        EXPECT_EQ(address->host(), c.host) << c.text;
        EXPECT_EQ(address->port(), c.port) << c.text;
        EXPECT_EQ(address->IsLoopback(), c.loopback) << c.text;
        EXPECT_EQ(address->ConnectHost(), c.connect) << c.text;
    }
}

TEST(ListenAddressTest, RefusesWhatIsNotAnAddressAndPort) {
    for (const char* text :
         {"", "8240", ":8240", "127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", "127.0.0.1:80x",
          "phone.example:8240", "::1:8240", "[::1]8240", "[::1]:", "[nope]:1", "300.0.0.1:8240"}) {
        // Fresh for each text, so a message left by the one before cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(ListenAddress::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ListenAddressTest, DefaultIsLoopbackOnTheViewersPort) {
    const ListenAddress address;
    EXPECT_EQ(address.host(), "127.0.0.1");
    EXPECT_EQ(address.port(), 8240);
    EXPECT_TRUE(address.IsLoopback());
    EXPECT_EQ(ListenAddress("::1", 1).UrlHost(), "[::1]");
}

} // namespace travona::viewer::test
