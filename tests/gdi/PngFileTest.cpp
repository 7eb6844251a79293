// PNG files of surfaces.

#include "platform/gdi/PngFile.h"
#include "tests/gdi/GdiFixture.h"

#include <fstream>

namespace gditest {
namespace {

using namespace ce;

// Writes surfaces to PNG files under the fixture's root and reads them back, comparing size and
// pixels, then checks that bad input is reported through an empty result or false.
TEST_F(GdiTest, PngKeepsEveryPixelOfAnOddWidth) {
    // The largest products are 12 * 19 = 228 and 6 * 36 = 216, so no colour byte wraps.
    Surface surface(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            surface.set_pixel(
                x, y, RGB(static_cast<BYTE>(x * 19), static_cast<BYTE>(y * 36), static_cast<BYTE>(x ^ y)));
    const auto path = root() / "shot.png";
    ASSERT_TRUE(WritePng(surface, path));
    const auto back = ReadPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width(), 13);
    EXPECT_EQ(back->height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(back->pixel(x, y), surface.pixel(x, y)) << x << "," << y;
}

TEST_F(GdiTest, PngFailuresAreReported) {
    EXPECT_FALSE(ReadPng(root() / "missing.png").has_value());
    const auto junk = root() / "junk.png";
    std::ofstream(junk) << "not a picture";
    EXPECT_FALSE(ReadPng(junk).has_value());
    // Neither a missing parent folder nor a surface without pixels can yield a file.
    EXPECT_FALSE(WritePng(Surface(2, 2), root() / "no-such-folder" / "x.png"));
    EXPECT_FALSE(WritePng(Surface(0, 0), root() / "empty.png"));
}

} // namespace
} // namespace gditest
