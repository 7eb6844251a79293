// Dialog units follow the dialog font at the screen's resolution: twice the pixels on a screen whose
// shorter side has 480 pixels or more.

#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

class DialogUnitsTest : public DeviceFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    std::pair<int, int> Screen() const override { return GetParam(); }
    bool BootShell() const override { return false; }
};

TEST_P(DialogUnitsTest, BaseUnitsAndConversionsAgree) {
    ce::Device::HostScope scope(device());
    const ce::LONG base = ce::GetDialogBaseUnits();
    const int width = ce::LOWORD(static_cast<ce::WPARAM>(base));
    const int height = ce::HIWORD(static_cast<ce::WPARAM>(base));
    const int scale = std::min(GetParam().first, GetParam().second) >= 480 ? 2 : 1;
    // Tahoma 8 points is 11 pixels high at 96 dots per inch and 21 at 192 (8 x 192 / 72, rounded);
    // its letters average about 5 pixels.
    EXPECT_EQ(ce::FontHeightForPoints(8), scale == 1 ? -11 : -21);
    EXPECT_GE(height, 10 * scale);
    EXPECT_LE(height, 15 * scale);
    EXPECT_GE(width, 4 * scale);
    EXPECT_LE(width, 7 * scale);
    // One base width is four horizontal units, one base height eight vertical ones.
    const ce::RECT pixels = ce::DialogUnitsToPixels(ce::RECT{0, 0, 4, 8}, ce::HFONT{});
    EXPECT_EQ(pixels.right, width);
    EXPECT_EQ(pixels.bottom, height);
    const ce::RECT dialog = ce::DialogUnitsToPixels(ce::RECT{0, 0, 139, 154}, ce::HFONT{});
    EXPECT_EQ(dialog.right, 139 * width / 4);
    EXPECT_EQ(dialog.bottom, 154 * height / 8);
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogUnitsTest,
                         ::testing::Values(std::pair{240, 320}, std::pair{320, 240}, std::pair{480, 640},
                                           std::pair{480, 800}));

} // namespace
} // namespace travona::testing
