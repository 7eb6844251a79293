// `travona` as a new user types it: the common options before the subcommand as after it, help for
// one subcommand, and screen sizes refused before anything is booted or written.

#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// Runs the built program as a separate process through the shell and judges it by its exit code
// and printed text. Quoted makes every argument one literal shell word, Travona joins them,
// collects the output and decodes the exit status, and the table of command lines in the test is
// worked through in order on one temporary root.
const std::filesystem::path kTravona = std::filesystem::path(TRAVONA_BINARY_DIR) / "device" / "travona";

// The exit stays -1 when the pipe could not be opened, and is also -1 when the process did not end
// normally, so neither can pass for a real exit code.
struct Result {
    int exit = -1;
    std::string out;
};

// Nothing is special to the shell inside single quotes except the quote itself, which is written
// by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Result Travona(const std::vector<std::string>& args) {
    std::string command = Quoted(kTravona.string());
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    // Error output joins standard output, so one search finds a message on either.
    command += " 2>&1";
    Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // Reading goes on until the pipe ends, before pclose waits, so the program cannot block on a
    // full pipe.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The first case provisions the root that the second takes its picture from. Mistakes must exit
// with 2, while asking for help exits with 0.
TEST(TravonaCommandLine, OptionsGoBeforeOrAfterTheSubcommandAndMistakesSaySo) {
    travona::testing::TempRoot temp;
    const std::string root = (temp.path() / "phone").string();
    const std::string shot = (temp.path() / "lock.png").string();
    const std::string refused = (temp.path() / "refused.png").string();
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string says;
    } cases[] = {
        {{"--root", root, "init"}, 0, "Provisioned " + root},
        {{"--root", root, "--screen", "240x320", "shot", shot}, 0, ""},
        {{"shot", "--root", root, "--screen", "1000x1000", refused}, 2, "240x240, 240x320, 240x400"},
        {{"--screen", "4000x4000", "init", "--root", root}, 2, "800x480."},
        {{"help", "shot"}, 0, "Usage: travona shot [--screen WxH]"},
        {{"shot", "--help"}, 0, "Usage: travona shot [--screen WxH]"},
        {{"--root"}, 2, "--root needs a value."},
        {{"--root", root}, 2, "the command is missing"},
        {{"--root", root, "frobnicate"}, 2, "unknown command \"frobnicate\""},
    };
    for (const Case& c : cases) {
        const Result result = Travona(c.args);
        EXPECT_EQ(result.exit, c.exit) << c.args.front() << ": " << result.out;
        EXPECT_NE(result.out.find(c.says), std::string::npos) << result.out;
    }
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The refused screen size must be caught before the picture file is created.
    EXPECT_FALSE(std::filesystem::exists(refused));
}

} // namespace
