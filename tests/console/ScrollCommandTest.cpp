// `scroll WINDOW` on the phone's long list: its position and range before and after line requests,
// by each form of window selector, and the refusals.

#include "device/console/Console.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

class ScrollCommandTest : public DeviceFixture {};

TEST_F(ScrollCommandTest, ShowsTheListsPositionAndRangeAsItMoves) {
    Console("start \\Windows\\LongList.exe");
    Idle();
    EXPECT_EQ(Console("scroll class:SysListView32"), "v 0 0 499 h 0 0 239\n");
    Console("send class:SysListView32 0x115 1 0");
    Console("send class:sysLISTview32 0x115 1 0");
    EXPECT_EQ(Console("scroll class:SysListView32"), "v 2 0 499 h 0 0 239\n");
    const std::string list = Console("scroll class:SysListView32");
    const std::string windows = Console("windows");
    const auto at = windows.find("SysListView32");
    ASSERT_NE(at, std::string::npos);
    const std::string handle = windows.substr(windows.rfind("0x", at), 10);
    EXPECT_EQ(Console("scroll " + handle), list);

    travona::Console console(phone());
    for (const char* line : {"scroll", "scroll title:Nothing", "scroll title:Long List", "scroll a b"}) {
        const auto result = console.Execute(*travona::Console::SplitLine(line));
        EXPECT_FALSE(result.ok) << line;
        EXPECT_FALSE(result.text.empty()) << line;
    }
}

} // namespace
} // namespace travona::testing
