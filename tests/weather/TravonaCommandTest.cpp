// The weather programs as a person drives them with the `travona` command: run against a local
// server, then look at what was written and what is armed.

#include "tests/common/DeviceFixture.h"
#include "tests/weather/LocalServer.h"
#include "tests/weather/WeatherPages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace weathertest;

const std::filesystem::path kTravona = std::filesystem::path(TRAVONA_BINARY_DIR) / "device" / "travona";

// An exit of -1 means that the command could not be started or did not end by itself, for example
// after a signal.
struct Result {
    int exit = -1;
    std::string out;
};

// popen hands the line to a shell, where '#', backslashes and blanks have a meaning of their own.
// Single quotes switch that off, and a quote inside the word closes, escapes and reopens them:
// it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The first argument is the subcommand and must be present, as at(0) throws on an empty list.
// Error output is merged into `out`, so a test that compares the whole output also fails on an
// unexpected warning.
Result Travona(const std::filesystem::path& root, const std::vector<std::string>& args) {
    // The root goes right after the subcommand: what follows a program's name is the program's.
    std::string command =
        Quoted(kTravona.string()) + " " + Quoted(args.at(0)) + " --root " + Quoted(root.string());
    for (std::size_t i = 1; i < args.size(); ++i)
        command += " " + Quoted(args[i]);
    command += " 2>&1";
    Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file that cannot be opened gives an empty string and no error, so callers should compare the
// size or the contents.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class TravonaCommand : public ::testing::Test {
protected:
    // Every test starts with a newly initialised root of its own. When the command has not been
    // built, the skip ends SetUp here and the test body does not run.
    void SetUp() override {
        if (!std::filesystem::exists(kTravona))
            GTEST_SKIP() << "the travona command is not built";
        ASSERT_EQ(Travona(root.path(), {"init"}).exit, 0);
    }
    void SetSetting(const std::string& name, const std::string& value) {
        ASSERT_EQ(Travona(root.path(),
                          {"reg", "set", "HKCU", "Software\\Halvora\\Travona\\Skyfetch", name, "sz", value})
                      .exit,
                  0);
    }
    std::filesystem::path DataFile() const {
        return root.path() / "fs" / "Program Files" / "Travona" / "weather" / "W1.dat";
    }

    travona::testing::TempRoot root;
};

// Five periods on the first page and two on the second make seven records. The second run is
// refused a connection and must leave that file exactly as it was, while the command itself still
// exits with 0: failure shows only in the printed reply.
TEST_F(TravonaCommand, RunsSkyfetchAgainstALocalServer) {
    LocalServer server;
    server.Serve("/en/w1/forecast.aspx",
                 ProviderBFirstPage({}, std::vector<PeriodB>(5, PeriodB{"Wed, Mar 11"})));
    server.Serve("/en/w1/forecast2.aspx",
                 ProviderBSecondPage(std::vector<PeriodB>(2, PeriodB{"Thu, Mar 12"})));
    // Directs provider B to the local server, so the run needs no outside network.
    SetSetting("SiteRootB", server.Url("/"));
    const Result updated =
        Travona(root.path(), {"run", "Skyfetch.exe", "1#" + server.Url("/en/w1/current.aspx") + "#W1#2#4"});
    EXPECT_EQ(updated.exit, 0);
    EXPECT_EQ(updated.out, "lumidesk 1424 2 504\n");
    const std::string written = FileText(DataFile());
    EXPECT_EQ(written.size(), 24u + 7 * 740u);

    const Result down =
        Travona(root.path(), {"run", "Skyfetch.exe", "1#" + LocalServer::RefusedUrl("/en/w1/") + "#W1#2#4"});
    EXPECT_EQ(down.exit, 0);
    EXPECT_EQ(down.out, "lumidesk 1424 2 304\n");
    EXPECT_EQ(FileText(DataFile()), written);
}

TEST_F(TravonaCommand, ChimecartArmsItselfTenMinutesAhead) {
    ASSERT_EQ(Travona(root.path(), {"reg", "set", "HKCU", "Software\\Halvora\\Travona\\Lumidesk", "PathRes",
                                    "sz", "\\Program Files\\Travona"})
                  .exit,
              0);
    // The program runs at some moment between the two readings, so the armed time must lie between
    // before + 600 and after + 600.
    const std::time_t before = std::time(nullptr);
    EXPECT_EQ(Travona(root.path(), {"run", "Chimecart.exe", "t"}).exit, 0);
    const std::time_t after = std::time(nullptr);
    const Result at = Travona(root.path(), {"at"});
    EXPECT_EQ(at.exit, 0);
    const std::string path = "\\Program Files\\Travona\\Chimecart.exe ";
    ASSERT_EQ(at.out.rfind(path, 0), 0u) << at.out;
    std::tm armed{};
    char end = 0;
    // Seven conversions are six numbers and the character right after the seconds, which must be
    // the line end. The stamp takes 19 characters, so with the line end the text after the path is
    // 20 long.
    ASSERT_EQ(std::sscanf(at.out.c_str() + path.size(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &armed.tm_year,
                          &armed.tm_mon, &armed.tm_mday, &armed.tm_hour, &armed.tm_min, &armed.tm_sec, &end),
              7)
        << at.out;
    EXPECT_EQ(end, '\n');
    EXPECT_EQ(at.out.size(), path.size() + 20) << "one line only";
    armed.tm_year -= 1900;
    armed.tm_mon -= 1;
    // A negative value lets mktime decide whether summer time applies, which keeps the comparison
    // right in either half of the year.
    armed.tm_isdst = -1;
    const std::time_t when = std::mktime(&armed);
    // The stamp has whole seconds only, so the lower bound allows one second for the part cut off.
    EXPECT_GE(when, before + 600 - 1);
    EXPECT_LE(when, after + 600);
}

} // namespace
