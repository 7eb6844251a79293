// `travona reg` beside a phone that runs on the same root, as `travona start` serves it: writes go
// through the phone, so the lock screen hears of them as of a change made on the phone; without a
// phone of that root they are written straight into its registry, as before.

#include "tests/lock/LockFixture.h"

#include "device/PhoneBackend.h"
#include "device/tools/RegistryCommand.h"
#include "device/viewer/ViewerEndpoint.h"
#include "device/viewer/ViewerServer.h"
#include "shared/PhoneState.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

namespace lockveil::testing {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{" << o.code << ", \"" << o.out << "\", \"" << o.err << "\"}";
}

constexpr const char* kSmsKey = "System\\State\\Messages\\SMS\\Unread";

// A loopback port that takes connections (the system completes them) but never answers: a phone that
// hangs.
class SilentListener {
public:
    SilentListener() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 && ::listen(m_fd, 8) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(m_fd); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_fd;
    std::uint16_t m_port = 0;
};

class RegistryBesidePhone : public LockFixture {
protected:
    void TearDown() override {
        m_server.reset();
        m_backend.reset();
        LockFixture::TearDown();
    }

    // The viewer of `travona start` over the fixture's phone, on a free loopback port.
    void Serve() {
        m_backend = std::make_unique<travona::PhoneBackend>(phone());
        travona::viewer::ViewerServer::Options options;
        options.root = root();
        options.listen = travona::viewer::ListenAddress("127.0.0.1", 0);
        m_server = std::make_unique<travona::viewer::ViewerServer>(*m_backend, options);
        ASSERT_EQ(m_server->Start(), "");
    }

    Outcome Reg(const std::vector<std::string>& args,
                std::chrono::milliseconds phoneTimeout = travona::kPhoneAnswerTimeout) {
        std::ostringstream out, err;
        const int code = travona::RunRegistryCommandOnRoot(root(), args, out, err, phoneTimeout);
        return {code, out.str(), err.str()};
    }

    std::optional<ce::DWORD> SmsCount() { return RegDword(ce::HKEY_CURRENT_USER, travona::phone_state::kUnreadSmsKey, travona::phone_state::kCountValue); }

    std::unique_ptr<travona::PhoneBackend> m_backend;
    std::unique_ptr<travona::viewer::ViewerServer> m_server;
};

TEST_F(RegistryBesidePhone, SetAndDeleteNotifyTheRunningLockScreen) {
    StartLocked();
    Serve();
    EXPECT_EQ(Reg({"set", "HKCU", kSmsKey, "Count", "dword", "5"}), (Outcome{0, "", ""}));
    Idle();
    EXPECT_EQ(Log(), "OnUnreadSMS:5\r\n");
    EXPECT_EQ(Reg({"delete", "HKCU", kSmsKey, "Count"}), (Outcome{0, "", ""}));
    Idle();
    EXPECT_EQ(Log(), "OnUnreadSMS:5\r\nOnUnreadSMS:0\r\n");
    EXPECT_EQ(SmsCount(), std::nullopt);
    // Reads stay direct and see the same registry.
    EXPECT_EQ(Reg({"set", "HKCU", kSmsKey, "Count", "dword", "7"}).code, 0);
    EXPECT_EQ(Reg({"get", "HKCU", kSmsKey, "Count"}), (Outcome{0, "7\n", ""}));
}

// Usage is checked before the phone is asked, and a refusal reads as it does without a phone.
TEST_F(RegistryBesidePhone, UsageAndRefusalsKeepTheirExitCodesAndSentences) {
    StartLocked();
    const std::vector<std::vector<std::string>> cases = {
        {"set", "HKCU", kSmsKey, "Count", "dword", "-1"},
        {"set", "HKCU", kSmsKey, "Count", "text", "x"},
        {"set", "HKCU", kSmsKey, "Count", "binary", "0g"},
        {"delete", "HKXX", kSmsKey},
        {"delete", "HKCU", ""},
        {"delete", "HKCU", "No\\Such\\Key", "Count"},
        {"delete", "HKCU", kSmsKey, "NoSuchValue"},
        {"delete", "HKCU", "No\\Such\\Key"},
        {"set", "HKCU", std::string(300, 'k'), "Count", "dword", "1"},
    };
    std::vector<Outcome> direct;
    for (const auto& args : cases)
        direct.push_back(Reg(args));
    Serve();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Outcome beside = Reg(cases[i]);
        EXPECT_EQ(beside, direct[i]);
        EXPECT_NE(beside.code, 0);
        EXPECT_EQ(beside.err.empty(), false);
    }
    EXPECT_EQ(direct[0].code, 2);
    EXPECT_EQ(direct[5].code, 1);
    Idle();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(SmsCount(), std::nullopt);
}

// Files left by a phone that died, or pointing at a port another phone has taken since, mean no phone
// runs on this root: the write goes straight into its registry.
TEST_F(RegistryBesidePhone, WithoutALivePhoneOfTheRootTheWriteIsDirect) {
    StartLocked();
    Serve();
    const auto port = m_server->port();
    const travona::viewer::ViewerEndpoint dead("127.0.0.1", port, m_server->token());
    m_server->Stop();
    ASSERT_EQ(dead.Publish(root()), "");
    EXPECT_EQ(Reg({"set", "HKCU", kSmsKey, "Count", "dword", "3"}), (Outcome{0, "", ""}));
    EXPECT_EQ(SmsCount(), 3u);

    Serve();
    const travona::viewer::ViewerEndpoint other("127.0.0.1", m_server->port(),
                                                travona::viewer::ViewerEndpoint::NewToken());
    ASSERT_EQ(other.Publish(root()), "");
    EXPECT_EQ(Reg({"set", "HKCU", kSmsKey, "Count", "dword", "4"}), (Outcome{0, "", ""}));
    EXPECT_EQ(SmsCount(), 4u);
    // Written behind the phone's back, as before: it did not hear of either.
    Idle();
    EXPECT_EQ(Log(), "");
}

// A phone whose listener takes the connection and then says nothing is not written behind its back:
// the write fails once the wait for its answer is over.
TEST_F(RegistryBesidePhone, AHungPhoneFailsTheWriteAfterItsTimeOut) {
    StartLocked();
    SilentListener hung;
    ASSERT_NE(hung.port(), 0);
    ASSERT_EQ(travona::viewer::ViewerEndpoint("127.0.0.1", hung.port(), travona::viewer::ViewerEndpoint::NewToken())
                  .Publish(root()),
              "");
    for (const auto& args : std::vector<std::vector<std::string>>{{"set", "HKCU", kSmsKey, "Count", "dword", "5"},
                                                                   {"delete", "HKCU", kSmsKey}}) {
        const Outcome outcome = Reg(args, std::chrono::milliseconds(200));
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(std::to_string(hung.port())), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(SmsCount(), std::nullopt);
    // Reads never ask the phone.
    SetRegDword(ce::HKEY_CURRENT_USER, travona::phone_state::kUnreadSmsKey, travona::phone_state::kCountValue, 9);
    EXPECT_EQ(Reg({"get", "HKCU", kSmsKey, "Count"}, std::chrono::milliseconds(200)), (Outcome{0, "9\n", ""}));
}

} // namespace
} // namespace lockveil::testing
