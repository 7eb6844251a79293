// What the phone starts after its shell: every shortcut in \Windows\StartUp, and one whose program
// this phone does not have is passed over quietly, the boot going on with the next.

#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

class StartUpTest : public DeviceFixture {
protected:
    bool StartUp() const override { return true; }
};

TEST_F(StartUpTest, AShortcutToAMissingProgramIsPassedOver) {
    WriteFile(u"\\Program Files\\Travona\\Absent.exe", "TRAVONA-IMAGE nosuchprogram\r\n");
    WriteFile(u"\\Windows\\StartUp\\Absent.lnk", "36#\"\\Program Files\\Travona\\Absent.exe\"\r\n");
    WriteFile(u"\\Windows\\StartUp\\Zlist.lnk", "26#\"\\Windows\\LongList.exe\"\r\n");
    Reboot();
    Idle();
    ce::Device::HostScope scope(device());
    EXPECT_TRUE(ce::FindWindow(u"DesktopExplorerWindow", u"Desktop"));
    EXPECT_TRUE(ce::FindWindow(u"LongListWindow", u"Long List")); // the others start all the same
    for (const auto& process : device().Processes())
        EXPECT_NE(process->exe_name(), u"Absent.exe");
}

} // namespace
} // namespace travona::testing
