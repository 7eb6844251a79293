/*
 * Drives the device's network functions under the three network conditions: connection requests,
 * the list of dialled lines, and downloads to a file. The connection tests set a condition,
 * establish a connection, and read its statuses off the handle until it falls silent. The download
 * tests fetch from a LocalServer on this machine and check both the result code and what became of
 * the target file. The ce functions are called inside a HostScope, and the test that downloads on
 * a second thread opens the scope there.
 */
#include "platform/services/net/NetService.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/net/ConnMgr.h"
#include "platform/services/net/Ras.h"
#include "platform/services/net/UrlMon.h"
#include "tests/common/DeviceFixture.h"
#include "tests/weather/LocalServer.h"

#include <atomic>
#include <thread>

namespace {

using travona::testing::DeviceFixture;
using weathertest::LocalServer;

class NetServiceTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }
    ce::NetService& net() { return device().service<ce::NetService>(); }

    // With disabled set the request is a probe: it reports whether there is a path but does not
    // bring one up. Under Dial the probe ends with no path to the destination, while the same
    // request with disabled false dials and connects.
    static ce::CONNMGR_CONNECTIONINFO Request(bool disabled) {
        ce::CONNMGR_CONNECTIONINFO info;
        info.cbSize = 64;
        info.dwParams = ce::CONNMGR_PARAM_GUIDDESTNET;
        info.bDisabled = disabled ? ce::TRUE : ce::FALSE;
        info.guidDestNet = ce::IID_DestNetInternet;
        return info;
    }

    // The statuses a connection delivers, one wait each, until its handle has nothing more to say.
    static std::vector<ce::DWORD> Statuses(ce::HANDLE connection) {
        // The handle is signalled while a status is waiting, and the zero timeout makes the loop
        // end at the first wait that finds none. What was read is used up, so a second call on the
        // same connection returns just what came since.
        std::vector<ce::DWORD> statuses;
        while (ce::WaitForSingleObject(connection, 0) == ce::WAIT_OBJECT_0) {
            ce::DWORD status = 0;
            EXPECT_EQ(ce::ConnMgrConnectionStatus(connection, &status), ce::S_OK);
            statuses.push_back(status);
        }
        return statuses;
    }

    static std::vector<ce::RASCONN> RasList() {
        std::vector<ce::RASCONN> list(20);
        // The size goes in as bytes, not entries, and the number of entries comes back in count.
        // The list is then cut to that number, so its size tells how many lines are up.
        ce::DWORD size = static_cast<ce::DWORD>(list.size() * sizeof(ce::RASCONN));
        ce::DWORD count = 0;
        EXPECT_EQ(ce::RasEnumConnections(list.data(), &size, &count), ce::ERROR_SUCCESS);
        list.resize(count);
        return list;
    }
};

TEST_F(NetServiceTest, EveryAddressWithASchemeMapsToTheInternet) {
    ce::Device::HostScope scope(device());
    ce::GUID network;
    // Nothing needs to listen on the port, since the mapping goes by the form of the address and
    // makes no connection.
    EXPECT_EQ(ce::ConnMgrMapURL(u"http://127.0.0.1:1/", &network, nullptr), ce::S_OK);
    EXPECT_EQ(network, ce::IID_DestNetInternet);
    EXPECT_EQ(ce::ConnMgrMapURL(u"no scheme", &network, nullptr), ce::E_INVALIDARG);
    EXPECT_EQ(ce::ConnMgrMapURL(u"", &network, nullptr), ce::E_INVALIDARG);
}

TEST_F(NetServiceTest, TheNetworkConditionDecidesWhatAConnectionGoesThrough) {
    struct Case {
        ce::NetworkCondition condition;
        std::vector<ce::DWORD> probe;
        std::vector<ce::DWORD> connect;
        std::size_t dialled;
    };
    // The order of the rows matters. Dial leaves one line up, and the change to Off in the next
    // row takes it down, which is the single hang-up counted at the end.
    const Case cases[] = {
        {ce::NetworkCondition::On, {ce::CONNMGR_STATUS_CONNECTED}, {ce::CONNMGR_STATUS_CONNECTED}, 0},
        {ce::NetworkCondition::Dial,
         {ce::CONNMGR_STATUS_NOPATHTODESTINATION},
         {ce::CONNMGR_STATUS_WAITINGCONNECTION, ce::CONNMGR_STATUS_CONNECTED},
         1},
        {ce::NetworkCondition::Off,
         {ce::CONNMGR_STATUS_NOPATHTODESTINATION},
         {ce::CONNMGR_STATUS_WAITINGCONNECTION, ce::CONNMGR_STATUS_CONNECTIONFAILED},
         0},
    };
    ce::Device::HostScope scope(device());
    for (const Case& c : cases) {
        net().SetCondition(c.condition);
        const std::string name(ce::NetworkConditionName(c.condition));
        // The probe has to come first. Under Dial the real request brings the line up, and a probe
        // after it would report connected instead of no path.
        for (bool disabled : {true, false}) {
            const auto info = Request(disabled);
            ce::HANDLE connection;
            ASSERT_EQ(ce::ConnMgrEstablishConnection(&info, &connection), ce::S_OK);
            EXPECT_EQ(Statuses(connection), disabled ? c.probe : c.connect) << name;
            EXPECT_EQ(ce::ConnMgrReleaseConnection(connection, 0), ce::S_OK);
        }
        // The connection is already released here, yet under Dial one line is still listed: a
        // release with 0 doesn't hang up.
        EXPECT_EQ(RasList().size(), c.dialled) << name;
    }
    // Turning the network off hung up what dialling brought up.
    EXPECT_EQ(net().HangUps().size(), 1u);
}

TEST_F(NetServiceTest, OnceDialledThePathIsThereUntilItIsHungUp) {
    ce::Device::HostScope scope(device());
    net().SetCondition(ce::NetworkCondition::Dial);
    const auto info = Request(false);
    ce::HANDLE connection;
    ASSERT_EQ(ce::ConnMgrEstablishConnection(&info, &connection), ce::S_OK);
    // Reads away the waiting and connected statuses, so that the check after the hang-up sees the
    // disconnect alone.
    Statuses(connection);
    const auto probeInfo = Request(true);
    ce::HANDLE probe;
    ASSERT_EQ(ce::ConnMgrEstablishConnection(&probeInfo, &probe), ce::S_OK);
    EXPECT_EQ(Statuses(probe), std::vector<ce::DWORD>{ce::CONNMGR_STATUS_CONNECTED});
    ce::ConnMgrReleaseConnection(probe, 0);

    const auto up = RasList();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(std::u16string(up[0].szEntryName), u"Cellular Line");
    EXPECT_EQ(ce::RasHangUp(up[0].hrasconn), ce::ERROR_SUCCESS);
    // The handle is spent after the first hang-up. The refused second call must not count either,
    // as HangUps still has one entry at the end.
    EXPECT_EQ(ce::RasHangUp(up[0].hrasconn), ce::ERROR_NO_CONNECTION);
    // The connection that ran over it hears that it went.
    EXPECT_EQ(Statuses(connection), std::vector<ce::DWORD>{ce::CONNMGR_STATUS_DISCONNECTED});
    ce::ConnMgrReleaseConnection(connection, 1);
    EXPECT_TRUE(RasList().empty());
    EXPECT_EQ(net().HangUps().size(), 1u);
}

TEST_F(NetServiceTest, RasListRefusesABufferTooSmallOrOfTheWrongSize) {
    ce::Device::HostScope scope(device());
    net().SetCondition(ce::NetworkCondition::Dial);
    const auto info = Request(false);
    ce::HANDLE connection;
    ce::ConnMgrEstablishConnection(&info, &connection);
    Statuses(connection);
    ce::RASCONN one;
    ce::DWORD size = 0;
    // Any value but 0 would do: it shows that the failing call writes the count rather than
    // leaving it alone.
    ce::DWORD count = 7;
    // A buffer of 0 bytes is refused, and size comes back as the room needed for the one line that
    // is up.
    EXPECT_EQ(ce::RasEnumConnections(&one, &size, &count), ce::ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, sizeof(ce::RASCONN));
    EXPECT_EQ(count, 0u);
    // The buffer is now large enough, so the wrong structure size is the one thing left to refuse.
    one.dwSize = 3;
    size = sizeof one;
    EXPECT_EQ(ce::RasEnumConnections(&one, &size, &count), ce::ERROR_INVALID_SIZE);
}

// A download callback that lets the transfer go on until the flag it was given turns true, then
// answers E_ABORT. The flag belongs to the test and must outlive the callback. Both it and the
// counter are atomic because the transfer calls in from the downloading thread while the test's
// thread reads and writes them.
class Abandon final : public ce::IBindStatusCallback {
public:
    explicit Abandon(std::atomic<bool>& now) : m_now(now) {}
    ce::HRESULT OnProgress(ce::ULONG, ce::ULONG, ce::ULONG, ce::LPCWSTR) override {
        ++calls;
        return m_now.load() ? ce::E_ABORT : ce::S_OK;
    }
    std::atomic<int> calls{0};

private:
    std::atomic<bool>& m_now;
};

// Copies char by char, which is right for ASCII such as the addresses built here, but not for
// UTF-8 beyond it.
std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

TEST_F(NetServiceTest, DownloadsOverHttpAndReplacesTheTargetOnlyWhenComplete) {
    LocalServer server;
    server.Serve("/page.htm", "fresh page");
    WriteFile(u"\\target.dat", "old");
    ce::Device::HostScope scope(device());
    EXPECT_EQ(
        ce::URLDownloadToFile(nullptr, Wide(server.Url("/page.htm")).c_str(), u"\\target.dat", 0, nullptr),
        ce::S_OK);
    EXPECT_EQ(ReadFile(u"\\target.dat"), "fresh page");

    struct Case {
        const char* name;
        std::u16string url;
        ce::NetworkCondition condition;
        ce::HRESULT result;
    };
    // Each row pairs a cause with its own code. The last two ask for a page that does exist, so
    // the failure can come only from the network condition; under Dial a download doesn't dial by
    // itself.
    const Case cases[] = {
        {"missing page", Wide(server.Url("/none.htm")), ce::NetworkCondition::On,
         ce::INET_E_RESOURCE_NOT_FOUND},
        {"refused", Wide(LocalServer::RefusedUrl("/x")), ce::NetworkCondition::On,
         ce::INET_E_DOWNLOAD_FAILURE},
        {"host file", u"file:///etc/passwd", ce::NetworkCondition::On, ce::INET_E_INVALID_URL},
        {"network off", Wide(server.Url("/page.htm")), ce::NetworkCondition::Off, ce::INET_E_CANNOT_CONNECT},
        {"not dialled", Wide(server.Url("/page.htm")), ce::NetworkCondition::Dial, ce::INET_E_CANNOT_CONNECT},
    };
    for (const Case& c : cases) {
        // Put back for each row, so that an earlier row can't hide a target that was overwritten.
        WriteFile(u"\\target.dat", "old");
        net().SetCondition(c.condition);
        EXPECT_EQ(ce::URLDownloadToFile(nullptr, c.url.c_str(), u"\\target.dat", 0, nullptr), c.result)
            << c.name;
        EXPECT_EQ(ReadFile(u"\\target.dat"), "old") << c.name;
    }
    ce::WIN32_FIND_DATA found;
    // A partial download would show up under a .part name next to the target. An invalid handle
    // means the search matched nothing.
    ce::HANDLE find = ce::FindFirstFile(u"\\*.part*", &found);
    EXPECT_EQ(find, ce::INVALID_HANDLE_VALUE) << "a partial download was left behind";
}

TEST_F(NetServiceTest, AnAbandonedDownloadStopsWhileTheServerSaysNothing) {
    LocalServer server;
    server.Hang("/slow.htm");
    // The page exists, so if the hold were lifted the download would succeed. An E_ABORT can
    // therefore come only from the callback.
    server.Serve("/slow.htm", "never seen");
    WriteFile(u"\\target.dat", "old");
    std::atomic<bool> abandon{false};
    Abandon callback(abandon);
    ce::HRESULT result = ce::S_OK;
    std::thread downloader([&] {
        ce::Device::HostScope scope(device());
        result = ce::URLDownloadToFile(nullptr, Wide(server.Url("/slow.htm")).c_str(), u"\\target.dat", 0,
                                       &callback);
    });
    // The transfer keeps asking whether to go on while it waits for the server.
    while (server.Requests("/slow.htm") == 0 || callback.calls.load() < 3)
        std::this_thread::yield();
    // Set once the request has reached the server and the callback has been asked at least three
    // times, so the abort meets a transfer that is already waiting for its answer.
    abandon = true;
    // The join makes result readable here without a lock. It also has to return while the server
    // still holds the page, which proves that the download didn't need an answer to stop.
    downloader.join();
    EXPECT_EQ(result, ce::E_ABORT);
    EXPECT_EQ(ReadFile(u"\\target.dat"), "old");
}

} // namespace
