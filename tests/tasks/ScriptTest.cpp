// The documented script: three test windows, the Tasks view, "Close B.A", and only the topmost left.

#include "device/console/Console.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace taskwarden {
namespace {

TEST(TaskwardenScript, CloseBackgroundLeavesTheFirstWindow) {
    travona::testing::TempRoot root;
    std::ifstream script(std::string(TRAVONA_SOURCE_DIR) + "/docs/scripts/taskwarden.txt");
    ASSERT_TRUE(script);
    std::ostringstream out, err;
    ASSERT_EQ(travona::Console::RunScript(script, root.path(), out, err, {}), 0) << err.str();
    std::istringstream lines(out.str());
    std::vector<std::string> left;
    for (std::string line; std::getline(lines, line);)
        if (line.ends_with(" window.exe"))
            left.push_back(line.substr(line.find('"')));
    ASSERT_EQ(left.size(), 1u) << out.str();
    EXPECT_TRUE(left[0].starts_with("\"First\" visible")) << left[0];
}

} // namespace
} // namespace taskwarden
