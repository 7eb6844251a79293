// The cursor that a busy program shows and the beeps it sounds, recorded for the emulator.

#include "platform/user/Cursor.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

// Checks that the cursors a program sets and the beeps it asks for can be read back in order from
// the device's records.
class CursorAndBeepTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }
};

TEST_F(CursorAndBeepTest, TheWaitCursorAndBeepsAreRecorded) {
    ce::Device::HostScope scope(device());
    const ce::HCURSOR wait = ce::LoadCursor(ce::HINSTANCE{}, ce::IDC_WAIT);
    ASSERT_TRUE(wait);
    // Loading the same system cursor again gives the same handle.
    EXPECT_EQ(ce::LoadCursor(ce::HINSTANCE{}, ce::IDC_WAIT), wait);
    EXPECT_FALSE(ce::LoadCursor(ce::HINSTANCE{}, ce::MAKEINTRESOURCE(1)));
    // SetCursor answers the cursor shown before, which is none at first.
    EXPECT_FALSE(ce::SetCursor(wait));
    EXPECT_EQ(ce::ShownCursor(device()), wait);
    EXPECT_EQ(ce::SetCursor(ce::HCURSOR{}), wait);
    // Taking the cursor away is recorded too, as a null handle.
    EXPECT_EQ(ce::CursorHistory(device()), (std::vector<ce::HCURSOR>{wait, ce::HCURSOR{}}));

    ce::MessageBeep(10000);
    ce::MessageBeep(0);
    ce::WindowLock lock(device());
    // Beep types are kept exactly as passed, 10000 included.
    EXPECT_EQ(lock->beeps, (std::vector<ce::UINT>{10000, 0}));
}

} // namespace
} // namespace travona::testing
